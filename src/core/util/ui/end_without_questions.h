// The program's end when nobody is there to answer (a signal asked for it): as File > Exit,
// without questions. Every dialog, box or menu that waits for the user is dismissed as
// Escape dismisses it (Cancel, No, the box's only button), and so is every one that opens
// while the program ends; a message box's text goes to standard error first, so that what
// it said is not lost. Once no dialog's own event loop runs any longer, `exit` runs: the
// main window closes as File > Exit closes it (settings saved, every window and device
// closed, the run loop ended).
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace navo {

class EndWithoutQuestions : public QObject {
public:
    // `ownLoops`: the event loops the program itself runs its windows in, beneath every
    // dialog's: none where it calls processEvents itself (navo, navo-cpmrun), one under
    // QApplication::exec().
    explicit EndWithoutQuestions(int ownLoops = 0) : ownLoops_(ownLoops) {}
    ~EndWithoutQuestions() override;

    // Begins the end, which runs `exit` when it may; once begun, a call does nothing.
    void Start(std::function<void()> exit);
    bool Started() const { return started_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Dismisses what waits; runs `exit` once no dialog's event loop is left to unwind.
    void Step();

    std::function<void()> exit_;
    bool started_ = false;
    bool exited_ = false;
    int waits_ = 0;
    int ownLoops_ = 0;
};

// Dismisses the popup menus and the modal dialogs and boxes that are open, the last opened
// first, as Escape does.
void DismissWaitingWindows();

// Watches the end signals' notice (core/host/end_signals.h) in the event loop, and so in the
// loop of every modal dialog and box as well: the first signal starts `end` with `exit`. Null
// where the program takes no end signals. A program that ends its own way once the signal is
// noted (navo-cpmrun's run loop polls it) gives an `exit` that does nothing more.
std::unique_ptr<QSocketNotifier> WatchEndSignals(EndWithoutQuestions& end, std::function<void()> exit);

}  // namespace navo
