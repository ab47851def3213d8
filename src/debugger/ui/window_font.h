// The font of a debugger window's text panes: read from its settings section at load
// ("FontName", "FontSize", "FontBold", "FontItalic"; an absent, empty or malformed value
// keeps the designed one) and chosen from the fixed-pitch fonts in a font dialog, which
// stores the four keys when confirmed and changes nothing when cancelled.
#pragma once

#include <QFont>
#include <string_view>

#include "core/platform.h"

class QWidget;

namespace navo {

// Courier New 8.25 point, or the fixed-pitch font that stands in for it.
QFont DesignedPaneFont(double pointSize = 8.25);
void LoadPaneFont(Platform& host, std::string_view section, QFont& font);
// True when the user confirmed a font; `font` is then the new one.
bool ChoosePaneFont(Platform& host, std::string_view section, QFont& font, QWidget* parent);

}  // namespace navo
