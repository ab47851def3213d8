// The CRT window: the view of one CRT console. It shows the console's screen, keeps its
// menus and caption in step with the model on a frame clock (at most about 60 times a
// second, never per byte), asks the user where a command needs it (file chooser, font,
// clipboard) and forwards keys, menu commands, activation and closing to the console.
#pragma once

#include <QTimer>
#include <array>
#include <functional>

#include "iobus/ui/console_window.h"
#include "terminals/crt_console.h"

class QAction;
class QMenu;

namespace navo {

class CrtScreenWidget;

// The dialogs the CRT window opens that live elsewhere; an empty one leaves its item
// disabled (the colour command still repaints the screen afterwards).
struct CrtDialogs {
    std::function<void(CrtConsole&)> EditAbilities;
    std::function<void(CrtConsole&)> EditKeyDefinitions;
    std::function<void(CrtConsole&)> EditColours;
};

class CrtWindow : public ConsoleWindow, public CrtView {
    Q_OBJECT
public:
    // The frame clock: changes are shown at most this often.
    static constexpr int kFrameMs = 16;

    CrtWindow(CrtConsole& console, Platform& host, ConsoleWindowServices& services, CrtDialogs dialogs = {},
              QWidget* parent = nullptr);
    ~CrtWindow() override;

    CrtConsole& Console() { return console_; }
    CrtScreenWidget& Screen() { return *screen_; }

    // CrtView
    void ShowWindow() override;
    void ModelChanged() override;
    void Beep() override;

    // Takes every change of the model now (the frame clock does it otherwise).
    void SyncNow();
    // The "Font ..." command with a chosen font (the command asks the platform's chooser).
    void ApplyFont(const QFont& font);

protected:
    void Activated() override;
    void UnloadWindow() override;

private:
    void BuildMenus();
    void SyncMenus();
    void FitWindowToScreen();
    void ChooseFont();
    void CopyScreen();
    void PasteAsInput();
    std::string AskFile(const std::string& suggested, const char* openSave, const char* extension);

    CrtConsole& console_;
    ConsoleWindowServices& services_;
    CrtDialogs dialogs_;
    CrtScreenWidget* screen_;
    QTimer frame_;
    uint32_t geometryGeneration_ = ~0u;
    bool fontApplied_ = false;

    LineMenus line_;
    std::array<QAction*, 6> cursorItems_{};
    QAction* front_ = nullptr;
    QAction* back_ = nullptr;
    QAction* ansi_ = nullptr;
    QAction* fixedFonts_ = nullptr;
    QAction* noWrap_ = nullptr;
    QAction* autoLF_ = nullptr;
    QAction* autoCR_ = nullptr;
    QAction* size80x24_ = nullptr;
    QAction* size80x25_ = nullptr;
    QAction* sizeCustom_ = nullptr;
    QAction* insert_ = nullptr;
    QAction* kbdDefault_ = nullptr;
    QAction* fkyDefault_ = nullptr;
    QAction* tabDefault_ = nullptr;
};

}  // namespace navo
