#include "core/util/ui/text_box_colours.h"

#include <QLineEdit>
#include <QPalette>

namespace navo {

QColor ColourFromBgr(uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

bool ApplyTextBoxCheck(QLineEdit* box, const navo::TextBoxCheck& check) {
    if (box != nullptr) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, ColourFromBgr(check.ForeColour));
        if (check.BackColour) palette.setColor(QPalette::Base, ColourFromBgr(*check.BackColour));
        box->setPalette(palette);
    }
    return check.IsError;
}

}  // namespace navo
