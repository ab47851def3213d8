#include "iobus/ui/stored_font.h"

#include <QString>

#include "core/settings_values.h"

namespace navo {

QFont WithStoredFont(QFont font, const StoredFont& stored) {
    if (!stored.Name.empty()) font.setFamily(QString::fromStdString(stored.Name));
    bool ok = false;
    const double points = QString::fromStdString(stored.Size).toDouble(&ok);
    if (ok && points >= 1 && points <= 200) font.setPointSizeF(points);
    if (const auto bold = ParseBoolSetting(stored.Bold)) font.setBold(*bold);
    if (const auto italic = ParseBoolSetting(stored.Italic)) font.setItalic(*italic);
    return font;
}

}  // namespace navo
