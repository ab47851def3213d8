// The calculator window: the disk geometry and CP/M choices on the right,
// the disk parameter block on the left, the text block to copy below.
// Every edit goes to the Calculator, and the widgets then show its state.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "core/util/ui/plain_paste.h"
#include "tools/diskparams/calculator.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace tolva {

class FormTolva : public QWidget {
public:
    // Without a prompter the window shows its messages in message boxes.
    explicit FormTolva(Prompter* prompter = nullptr, QWidget* parent = nullptr);
    ~FormTolva() override;

    const Calculator& Model() const { return calc_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void Connect();
    // Shows the calculator's state; result displays only after new results.
    void Refresh();
    void ShowResultDisplays();
    QLineEdit* BoxWidget(TextBox box) const;

    std::unique_ptr<Prompter> ownPrompter_;
    Calculator calc_;
    uint64_t shownGeneration_ = 0;

    QLineEdit* txtTotalTracks_ = nullptr;
    QLineEdit* txtReservedTracks_ = nullptr;
    QLineEdit* txtPSPT_ = nullptr;
    QLineEdit* txtStagger_ = nullptr;
    QComboBox* comboSectorSize_ = nullptr;
    QComboBox* comboBLS_ = nullptr;
    QComboBox* comboDirEntries_ = nullptr;
    QCheckBox* chkPerm_ = nullptr;
    std::array<QRadioButton*, 3> optCPM_{};
    std::array<QRadioButton*, 2> optALV_{};
    std::array<QRadioButton*, 2> optBase_{};
    navo::PlainPastePlainTextEdit* txtXLT_ = nullptr;

    QLabel* lblSPT_ = nullptr;
    QLabel* lblBSH_ = nullptr;
    QLabel* lblBLM_ = nullptr;
    QLabel* lblEXM_ = nullptr;
    QLabel* lblDSM_ = nullptr;
    QLabel* lblDRM_ = nullptr;
    std::array<QLabel*, 2> lblALV_{};
    QLabel* lblCKS_ = nullptr;
    QLabel* lblOFF_ = nullptr;
    QLabel* lblPSH_ = nullptr;
    QLabel* lblPHM_ = nullptr;
    QLabel* lblCSVsize_ = nullptr;
    QLabel* lblALVsize_ = nullptr;
    QLabel* lblDiskSize_ = nullptr;
    QLabel* lblTotalSectors_ = nullptr;
    QLabel* lblCapacityUsed_ = nullptr;
    QLabel* lblTotalRecords_ = nullptr;
    QLabel* lblDataTracks_ = nullptr;
};

}  // namespace tolva
