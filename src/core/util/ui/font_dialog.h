// The font dialog of the windows that let the user choose a font: the installed fonts (only
// the fixed-pitch ones, only the scalable ones, where asked), a style (regular, italic,
// bold, bold italic) unless the caller keeps none, and a size in points, typed or picked;
// where the caller asks for the effects also strikeout, underline and a colour; and a
// sample in what is chosen. OK takes a font of the list and a size above 0.
//
//   FontDialog dialog(font, colour, {.FixedPitchOnly = true}, parent);
//   if (dialog.exec() == QDialog::Accepted) use(dialog.ChosenFont(), dialog.ChosenColour());
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace navo {

struct FontDialogOptions {
    bool FixedPitchOnly = false;
    bool ScalableOnly = false;
    bool Effects = false;  // strikeout, underline and colour
    bool Styles = true;    // bold and italic
};

class FontDialog : public QDialog {
    Q_OBJECT
public:
    FontDialog(const QFont& font, const QColor& colour, FontDialogOptions options, QWidget* parent = nullptr);

    // The family, point size, bold and italic chosen (neither without the styles); with the
    // effects also strikeout and underline (else neither).
    QFont ChosenFont() const;
    // The colour chosen; the one given when the effects are not offered.
    QColor ChosenColour() const { return colour_; }

    // The colours the list offers, each with its name, before "Custom" and "Other ...".
    static const std::vector<std::pair<QString, QColor>>& Colours();

private:
    // The font picked in the list: its name in the field, its sizes in the size list.
    void ShowFamily(const QString& family);
    void ListSizes();
    void PickColour(int index);
    // A colour of the list, or "Custom" showing it.
    void ShowColour(const QColor& colour);
    void Refresh();

    FontDialogOptions options_;
    QColor colour_;
    int colourIndex_ = 0;  // the list's entry shown before "Other ..." was picked
    QLineEdit* name_;
    QListWidget* names_;
    QListWidget* styles_ = nullptr;
    QLineEdit* size_;
    QListWidget* sizes_;
    QCheckBox* strikeout_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QComboBox* colours_ = nullptr;
    QLabel* sample_;
    QPushButton* ok_;
};

}  // namespace navo
