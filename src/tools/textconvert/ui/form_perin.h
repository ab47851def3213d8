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
    bool IsBusy() const { return converting_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect Twips(int left, int top, int width, int height) const;
    void BuildControls();
    void BuildMenus();
    void SetBusy(bool busy);
    void SelectInType(int index);
    void SelectOutType(int index);
    void SelectCRLF(int index);
    void ApplyPreset(int preset);

    PerinPrompter& prompter_;
    PerinSettings settings_;
    double scale_ = 1.0;
    QString LastInDir;
    QString LastOutDir;
    bool CancelFlag = false;
    bool converting_ = false;
    bool closeRequested_ = false;

    QLineEdit* txtInFile = nullptr;
    QLineEdit* txtOutFile = nullptr;
    QPushButton* cmdConvert = nullptr;
    QPushButton* cmdCancel = nullptr;
    QGroupBox* fraInputType = nullptr;
    QGroupBox* fraOutType = nullptr;
    QGroupBox* fraCRLF = nullptr;
    std::array<QRadioButton*, 4> optInType{};
    std::array<QRadioButton*, 4> optOutType{};
    std::array<QRadioButton*, 3> optCRLF{};
    QLabel* lblStatus = nullptr;
    QLabel* lblCharInCount = nullptr;
    QLabel* lblCharOutCount = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuSelect = nullptr;
};

}  // namespace perin
