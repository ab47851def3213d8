// "Panel Properties": the dialog over PanelPropsForm. Every edit goes to the form, and the
// controls show the form's state back; OK hides the dialog only when the form accepts.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/platform.h"
#include "iobus/panel_props.h"

namespace navo {

class PanelPropsDialog : public QDialog {
    Q_OBJECT
public:
    PanelPropsDialog(const HandPanels& panels, const PanelPropsValues& values, Platform& host,
                     QWidget* parent = nullptr);

    // Shows the dialog modally and returns when OK or Cancel hid it; then Values() holds
    // the result (Confirmed after OK).
    void ShowPanelProps();
    const PanelPropsValues& Values() const { return form_.Values; }
    PanelPropsForm& Form() { return form_; }

protected:
    void done(int result) override;

private:
    void ShowForm();
    void SavePosition();

    PanelPropsForm form_;
    Platform& host_;
    QLineEdit* txtPanelCaption_;
    QLineEdit* txtPanelPort_;
    QCheckBox* chkPanelInput_;
    QCheckBox* chkPanelOutput_;
    QCheckBox* chkPanelHexLabel_;
    QGroupBox* frmInputPort_;
    QCheckBox* chkPanelInputDoWait_;
    QCheckBox* chkPanelInputMonitor_;
    QGroupBox* frmOutputPort_;
    QCheckBox* chkPanelOutputDoWait_;
    QCheckBox* chkPanelOutputMonitor_;
    QCheckBox* chkPanelDecimalLabel_;
    QCheckBox* chkPanelAllowModify_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

}  // namespace navo
