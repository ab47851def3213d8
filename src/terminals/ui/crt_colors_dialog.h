// The colours dialog of a CRT window: the scheme list, the 16 x 16 samples of every text
// and background colour pair, a button per palette colour and one for the cursor, and the
// .clr file commands. A thin view over CrtColorsModel.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "iobus/ui/console_window.h"
#include "terminals/crt_colors_model.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace navo {

class CrtColorsDialog : public QDialog {
    Q_OBJECT
public:
    // The platform's colour chooser: the chosen colour, nothing when cancelled.
    using ColorChooser = std::function<std::optional<uint32_t>(uint32_t current, QWidget* parent)>;

    CrtColorsDialog(CrtColorsModel& model, Platform& host, ConsoleWindowServices& services,
                    QWidget* parent = nullptr);
    ~CrtColorsDialog() override;

    ColorChooser ChooseColor;

    // Shows the dialog modally; the model's ColorDialogResult says how it ended.
    void ShowColorConfig();

    // The commands behind the buttons and the "File" menu.
    void EditColor(int index);
    void LoadClrFile();
    void SaveClrFile();

private:
    void ShowModel();
    void done(int result) override;

    CrtColorsModel& model_;
    Platform& host_;
    ConsoleWindowServices& services_;
    QComboBox* schemes_;
    QLabel* name_;
    std::array<QLabel*, 256> samples_{};
    std::array<QPushButton*, kPaletteSize + 1> buttons_{};
};

// The "Colors ..." command of a CRT window: the console's colours into the dialog, and
// back after OK.
void EditCrtColours(CrtConsole& console, Platform& host, ConsoleWindowServices& services, QWidget* parent);

}  // namespace navo
