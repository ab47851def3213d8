// The font of a debugger window's text panes: the designed one, with the keys of its
// settings section applied at load (iobus/ui/stored_font.h), and chosen from the fixed-pitch
// fonts in a font dialog, which stores the four keys ("FontName", "FontSize", "FontBold",
// "FontItalic") when confirmed and changes nothing when cancelled. The dialog offers, and
// the pane takes, those four alone (no underline or strikeout for the session).
#pragma once

#include <QFont>
#include <string_view>

#include "core/platform.h"

class QWidget;

namespace navo {

// Courier New 8.25 point, or the fixed-pitch font that stands in for it.
QFont DesignedPaneFont(double pointSize = 8.25);
// True when the user confirmed a font; `font` is then the new one.
bool ChoosePaneFont(Platform& host, std::string_view section, QFont& font, QWidget* parent);

}  // namespace navo
