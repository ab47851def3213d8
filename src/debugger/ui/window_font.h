// The font of a debugger window's text panes: the designed one, with the keys of its
// settings section applied at load, and chosen in the font dialog of the stored keys
// (iobus/ui/stored_font.h: "FontName", "FontSize", "FontBold", "FontItalic", no underline
// or strikeout for the session).
#pragma once

#include <QFont>

#include "iobus/ui/stored_font.h"

namespace navo {

// Courier New 8.25 point, or the fixed-pitch font that stands in for it.
QFont DesignedPaneFont(double pointSize = 8.25);

}  // namespace navo
