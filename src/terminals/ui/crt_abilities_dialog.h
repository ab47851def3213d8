// The abilities dialog of a CRT console: the single-code and escaped-code tables as code
// lists beside the abilities list, and the Definitions tab (screen size, wrap and scroll
// lock, the custom goto layout with its ruler and example). A thin view over
// CrtAbilitiesModel.
#pragma once

#include <QDialog>

#include "core/util/ui/field_form.h"
#include "terminals/crt_abilities_model.h"

class QLabel;
class QListWidget;
class QTabWidget;

namespace navo {

class CrtAbilitiesDialog : public QDialog {
    Q_OBJECT
public:
    CrtAbilitiesDialog(CrtConsole& console, Platform& host, QWidget* parent = nullptr);
    ~CrtAbilitiesDialog() override;

    const CrtAbilitiesModel& Model() const { return model_; }
    QTabWidget* Tabs() const { return tabs_; }

    void Associate();
    void Remove();
    void ClearAll();
    bool Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* VisibleCodeList() const;
    CrtAbilitiesModel::CodeTable VisibleTable() const;
    void ShowLine(QListWidget* list, int code);
    void ShowDefinitions();
    void TabChanged(int index);
    void done(int result) override;

    CrtAbilitiesModel model_;
    Platform& host_;
    QTabWidget* tabs_;
    QWidget* fixed_;
    QListWidget* scc_;
    QListWidget* ecc_;
    QListWidget* abilities_;
    QLabel* lastSelected_;
    FieldForm form_;
};

// The "Edit Abilities ..." command of a CRT window.
void EditCrtAbilities(CrtConsole& console, Platform& host, QWidget* parent);

}  // namespace navo
