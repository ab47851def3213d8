// The printer window: the page of a printer console in a rich-text control over the
// window's copy of it (printer_page_document.h, brought up to the page on a short clock
// while the window shows, resting while it is hidden or minimised, and taking the user's
// edits back), the on-line switch and the two lamps, and the menus of the
// printer (save as TXT or RTF, fonts, control markers, input modes, newline, 7 bits and
// parity, I/O properties).
#pragma once

#include <QTimer>

#include "devices/printer_console.h"
#include "devices/ui/printer_page_document.h"
#include "iobus/ui/console_window.h"

class QAction;
class QFrame;
class QLabel;
class QPushButton;

namespace navo {

class PrinterPageEdit;

class PrinterWindow : public ConsoleWindow, public PrinterView {
    Q_OBJECT
public:
    PrinterWindow(PrinterConsole& console, Platform& host, ConsoleWindowServices& services, QWidget* parent = nullptr);
    ~PrinterWindow() override;

    PrinterConsole& Console() { return console_; }

    // PrinterView
    void ShowWindow() override;
    void LampsChanged() override;
    void Beep() override;

protected:
    void UnloadWindow() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildMenus();
    void SyncMenus();
    // The copy brought up to the page, scrolled on with it when it showed the end; nothing
    // while the window is hidden or minimised (the copy costs several times the page's own
    // memory). Showing or restoring the window catches it up at once.
    void SyncPage();
    void PickFont(int target);
    void SavePage(bool rtf);
    void PlaceStatus();

    PrinterConsole& console_;
    PrinterPageDocument pageCopy_;
    ConsoleWindowServices& services_;
    PrinterPageEdit* page_;
    QFrame* status_;
    QPushButton* switch_;
    QLabel* inputLamp_;
    QLabel* outputLamp_;
    QTimer syncClock_;
    LineMenus line_;
    QAction* onLine_ = nullptr;
    QAction* showControls_ = nullptr;
    QAction* inHex_ = nullptr;
    QAction* showLeds_ = nullptr;
    QAction* fixedOnly_ = nullptr;
    QAction* crNewline_ = nullptr;
    QAction* lfNewline_ = nullptr;
    QAction* inputModes_[3] = {};
    QAction* setOnLineValue_ = nullptr;
    QAction* setOffLineValue_ = nullptr;
    bool loadedView_ = false;
};

}  // namespace navo
