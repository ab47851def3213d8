// A window's stored font keys ("FontName", "FontSize", "FontBold", "FontItalic", as
// ReadStoredFont gives them) applied over its designed font: each key that holds a value
// sets its property, one that is absent, empty or malformed keeps the designed one. A size
// counts from 1 to 200 points.
#pragma once

#include <QFont>

#include "core/settings_table.h"

namespace navo {

QFont WithStoredFont(QFont font, const StoredFont& stored);

}  // namespace navo
