// Shows the verdict of a text-box check on a QLineEdit through its palette.
#pragma once

#include <QColor>
#include <cstdint>

#include "core/util/text_box_check.h"

class QLineEdit;

namespace navo {

// Converts a 00BBGGRR colour to a QColor.
QColor ColourFromBgr(uint32_t bgr);

// Sets the box's text colour and, when given, its background colour; returns
// check.IsError so a handler can write `bad |= ApplyTextBoxCheck(...)`.
bool ApplyTextBoxCheck(QLineEdit* box, const navo::TextBoxCheck& check);

}  // namespace navo
