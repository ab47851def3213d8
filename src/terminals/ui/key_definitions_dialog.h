// The key definitions dialog of a CRT console: four tabs of caret-notation fields for the
// navigation keys, the edit keys and F1 to F12 in all eight Shift/Ctrl/Alt combinations,
// each field's text colour its mark. A thin view over KeyDefinitionsModel.
#pragma once

#include <QDialog>
#include <array>

#include "terminals/crt_console.h"
#include "terminals/key_definitions_model.h"

class QLineEdit;
class QTabWidget;

namespace navo {

class KeyDefinitionsDialog : public QDialog {
    Q_OBJECT
public:
    KeyDefinitionsDialog(CrtDefinition& definition, Platform& host, QWidget* parent = nullptr);
    ~KeyDefinitionsDialog() override;

    QLineEdit* Field(int index) const { return fields_[static_cast<std::size_t>(index)]; }
    QTabWidget* Tabs() const { return tabs_; }
    const KeyDefinitionsModel& Model() const { return model_; }

    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowKeyStrings();
    void ShowMark(int field);
    void done(int result) override;

    KeyDefinitionsModel model_;
    Platform& host_;
    QTabWidget* tabs_;
    std::array<QLineEdit*, KeyDefinitionsModel::kFieldCount> fields_{};
    bool filling_ = false;
};

// The "Edit Key Definitions ..." command of a CRT window.
void EditCrtKeyDefinitions(CrtConsole& console, Platform& host, QWidget* parent);

}  // namespace navo
