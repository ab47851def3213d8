// How wide a window must be for its title bar to show its title whole. The window system
// draws the title bar, in a font and with buttons Qt cannot see: the title is measured in
// the title-bar font Qt knows, in bold as window systems mostly draw it, with room on both
// sides (a centred title) for the window icon and three buttons.
#pragma once

class QDialog;
class QString;
class QWidget;

namespace navo {

// The width, in pixels, that `window`'s title bar needs for `title`; at most the width of
// the screen's available area.
int TitleBarWidth(const QWidget& window, const QString& title);

// A dialog sized by its layout (a message box, an input box), once its layout is made:
// made at least as wide as its title needs.
void WidenForTitle(QDialog& dialog);

}  // namespace navo
