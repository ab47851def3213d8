#include "core/util/ui/end_without_questions.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "core/host/end_signals.h"

namespace navo {

namespace {

// How often, and how many times, the end looks again for a dialog's event loop still
// unwinding; past that it ends the program from where it is.
constexpr int kWaitMs = 10;
constexpr int kMaxWaits = 200;

void Dismiss(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        const QString text = box->text() + (box->informativeText().isEmpty() ? "" : "\n" + box->informativeText());
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(box->windowTitle()), qUtf8Printable(text));
        std::fflush(stderr);
    }
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &escape);
    if (!w->isVisible()) return;
    // A box without an Escape answer, a dialog that takes no Escape.
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
        dialog->reject();
    } else {
        w->close();
    }
}

}  // namespace

void DismissWaitingWindows() {
    // Each pass takes the one on top; one that does not go ends the passes.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        if (QApplication::activePopupWidget() == popup) break;
    }
    while (QWidget* modal = QApplication::activeModalWidget()) {
        Dismiss(modal);
        if (QApplication::activeModalWidget() == modal) break;
    }
}

EndWithoutQuestions::~EndWithoutQuestions() {
    if (started_ && qApp != nullptr) qApp->removeEventFilter(this);
}

void EndWithoutQuestions::Start(std::function<void()> exit) {
    if (started_) return;
    started_ = true;
    exit_ = std::move(exit);
    qApp->installEventFilter(this);
    Step();
}

void EndWithoutQuestions::Step() {
    if (exited_) return;
    DismissWaitingWindows();
    // A dismissed dialog's exec() returns to its caller only once its loop unwinds: the
    // window closes from the outermost level, as File > Exit would close it.
    if (QThread::currentThread()->loopLevel() > ownLoops_ && waits_ < kMaxWaits) {
        ++waits_;
        QTimer::singleShot(kWaitMs, this, [this] { Step(); });
        return;
    }
    exited_ = true;
    exit_();
}

bool EndWithoutQuestions::eventFilter(QObject* watched, QEvent* event) {
    // A dialog or box that opens while the program ends (one the end itself shows, a
    // failure as a device closes) goes as soon as its own loop runs.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && (w->isModal() || qobject_cast<QDialog*>(w) != nullptr)) {
            QPointer<QWidget> shown(w);
            QTimer::singleShot(0, this, [shown] {
                if (shown != nullptr && shown->isVisible()) Dismiss(shown);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

std::unique_ptr<QSocketNotifier> WatchEndSignals(EndWithoutQuestions& end, std::function<void()> exit) {
    const int fd = EndSignalNotice();
    if (fd < 0) return nullptr;
    auto notice = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notice.get(), &QSocketNotifier::activated, &end, [&end, exit = std::move(exit)] {
        if (TakeEndSignal() != 0) end.Start(exit);
    });
    return notice;
}

}  // namespace navo
