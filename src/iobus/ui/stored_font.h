// A window's stored font keys ("FontName", "FontSize", "FontBold", "FontItalic", as
// ReadStoredFont gives them) applied over its designed font: each key that holds a value
// sets its property, one that is absent, empty or malformed keeps the designed one. A size
// counts from 1 to 200 points. The keys are chosen in a font dialog that offers and takes
// those four alone (no underline or strikeout the window would drop).
#pragma once

#include <QFont>
#include <string_view>

#include "core/platform.h"
#include "core/settings_table.h"

class QWidget;

namespace navo {

QFont WithStoredFont(QFont font, const StoredFont& stored);

// The font dialog over the fixed-pitch fonts, preset with `font`. OK writes the four keys
// to `section`, gives `font` the name, size, bold and italic chosen (its other properties
// stay) and answers true; Cancel changes nothing.
bool ChooseStoredFont(Platform& host, std::string_view section, QFont& font, QWidget* parent);

}  // namespace navo
