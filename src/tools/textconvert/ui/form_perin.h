#pragma once

#include "text_encoding.h"

#include <QMainWindow>
#include <QString>

#include <array>

class QAction;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace perin {

class PerinPrompter;

// The converter's one window: the two file names, the encodings and the
// line-end rule, and the counters of the last conversion.
class FormPerin : public QMainWindow {
    Q_OBJECT

public:
    explicit FormPerin(PerinPrompter& prompter, QWidget* parent = nullptr);

    // Shows the file dialog for "IN" or "OUT" (any case) and puts the chosen
    // name into its text box; returns it, or "" when cancelled.
    QString GetFileName(const QString& which);
    void SelectInputFile();
    void SelectOutputFile();
    // Converts the named files with the chosen settings, letting window
    // events run meanwhile.
    void ConvertFile();

    const PerinSettings& Settings() const { return settings_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The type options: the input and output buttons of each type, made in pairs.
    struct TypeOptions {
        std::array<QRadioButton*, 4> In;
        std::array<QRadioButton*, 4> Out;
    };

    QRect Twips(int left, int top, int width, int height) const;
    QWidget* BuildClient();
    QLineEdit* BuildFileBox(const char* captionName, const char* caption, QRect captionPlace, const char* name,
                            QRect place);
    QPushButton* BuildConvertButton();
    QPushButton* BuildCancelButton();
    QGroupBox* BuildFrame(const char* name, const char* caption, QRect place);
    TypeOptions BuildTypeOptions();
    std::array<QRadioButton*, 3> BuildCRLFOptions();
    QLabel* BuildStatus();
    QLabel* BuildCount(const char* captionName, const char* caption, QRect captionPlace, const char* name,
                       QRect place);
    QMenu* BuildFileMenu();
    QMenu* BuildSelectMenu();
    void SetBusy(bool busy);
    void SelectInType(int index);
    void SelectOutType(int index);
    void SelectCRLF(int index);
    void ApplyPreset(int preset);

    PerinPrompter& prompter_;
    PerinSettings settings_;
    const double scale_;  // the font's width over the design's; places scale with it
    QString LastInDir;
    QString LastOutDir;
    bool CancelFlag = false;
    bool converting_ = false;
    bool closeRequested_ = false;

    // The controls, made in this order by the constructor (their tab order), then the menus.
    QWidget* const client_;
    QLineEdit* const txtInFile;
    QLineEdit* const txtOutFile;
    QPushButton* const cmdConvert;
    QPushButton* const cmdCancel;
    QGroupBox* const fraInputType;
    QGroupBox* const fraOutType;
    const TypeOptions optType;
    QGroupBox* const fraCRLF;
    const std::array<QRadioButton*, 3> optCRLF;
    QLabel* const lblStatus;
    QLabel* const lblCharInCount;
    QLabel* const lblCharOutCount;
    QMenu* const mnuFile;
    QMenu* const mnuSelect;
};

}  // namespace perin
