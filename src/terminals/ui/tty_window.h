// The TTY window: the view of one TTY console. Its page is a read-only text control that
// follows the model's page on a frame clock (dropping what was cut from the front,
// taking back what a backspace took, appending the rest) and scrolls to its end; typed
// characters (those the desktop composes too) and Delete go to the console, the other keys
// move about the page, and nothing typed goes into the page by itself.
#pragma once

#include <QTimer>
#include <array>

#include "iobus/ui/console_window.h"
#include "terminals/tty_console.h"

class QAction;
class QKeyEvent;
class QPlainTextEdit;

namespace navo {

class TtyWindow : public ConsoleWindow, public TtyView {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 16;

    TtyWindow(TtyConsole& console, Platform& host, QWidget* parent = nullptr);
    ~TtyWindow() override;

    TtyConsole& Console() { return console_; }
    QPlainTextEdit& Page() { return *page_; }

    // TtyView
    void ShowWindow() override;
    void ModelChanged() override;
    void Beep() override;

    void SyncNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Activated() override;
    void UnloadWindow() override;

private:
    void BuildMenus();
    void SyncMenus();
    void SyncPage();
    void ChooseFont();
    // A key press on the page: true when the console took it.
    bool Key(const QKeyEvent& key);

    TtyConsole& console_;
    QPlainTextEdit* page_;
    QTimer frame_;
    uint64_t shownFront_ = 0;  // the page's shown characters the text control holds
    uint64_t shownEnd_ = 0;

    LineMenus line_;
    QAction* showControls_ = nullptr;
    QAction* inHex_ = nullptr;
    QAction* ripCRLFs_ = nullptr;
    QAction* crNewline_ = nullptr;
    QAction* lfNewline_ = nullptr;
    QAction* noWrap_ = nullptr;
};

}  // namespace navo
