// formWait: the progress window of the long file operations. The caller sets its title,
// shows it, moves its bar and lets window events run between the steps; meanwhile the
// window keeps the user from every other window and cannot be closed by the user.
#pragma once

#include <QWidget>

#include "disassembler/progress_range.h"

class QProgressBar;

namespace navo {

class FormWait : public QWidget {
    Q_OBJECT
public:
    explicit FormWait(QWidget* parent = nullptr);

    bool SetMinMAx(int32_t minimum, int32_t maximum);
    void SetValue(int32_t value);
    const ProgressRange& Range() const { return range_; }
    // Closes the window from the program (the user cannot).
    void Unload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowRange();

    ProgressRange range_;
    QProgressBar* pbWait_;
    bool unloading_ = false;
};

}  // namespace navo
