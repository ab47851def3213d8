// DialogLoadSave: confirms or edits the values of memory image loads and saves (load
// address and bank, load symbols and code; save start, end, size and bank, MOD16 records),
// in its load half, its save half, or both. All values are hexadecimal; a box shows red
// text while its value is invalid and a red background while it is empty. OK and Save
// store only when every box is valid; closing the window counts as Cancel.
#pragma once

#include <QDialog>
#include <functional>
#include <string_view>

#include "core/platform.h"
#include "disassembler/load_save_form.h"
#include "disassembler/load_save_values.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace navo {

class DialogLoadSave : public QDialog {
    Q_OBJECT
public:
    // saveSettings writes the values to the settings store (the Save button).
    DialogLoadSave(Platform& host, std::function<void(const LoadSaveValues&)> saveSettings,
                   QWidget* parent = nullptr);

    // 1 after OK, 0 after Cancel or a close of the window.
    int ReturnValue = 0;
    bool JustProperties = false;
    std::string LoadSaveType = "load";

    // Fills the boxes from the values, shows the dialog modally and stores what the user
    // confirmed into them; returns ReturnValue.
    int ShowLoadSave(LoadSaveValues& values);

    void reject() override;

private:
    void FillLoadSaveBoxes(const LoadSaveValues& values);
    LoadSaveForm Form() const;
    void CheckBox(QLineEdit* box, LoadSaveBox which);
    // True when every box is valid; otherwise the problems are shown.
    bool ValidateLoadSaveInput();
    void Ok();
    void SaveSettings();

    Platform& host_;
    std::function<void(const LoadSaveValues&)> saveSettings_;
    LoadSaveValues* values_ = nullptr;
    bool filling_ = false;

    QGroupBox* frmLoad_;
    QGroupBox* frmSave_;
    QLineEdit* txtLoadAddress_;
    QLineEdit* txtLoadBank_;
    QLineEdit* txtSaveAddress_;
    QLineEdit* txtSaveEnd_;
    QLineEdit* txtSaveSize_;
    QLineEdit* txtSaveBank_;
    QCheckBox* chkLoadSymbols_;
    QCheckBox* chkLoadCode_;
    QCheckBox* chkSavelMod16_;
};

}  // namespace navo
