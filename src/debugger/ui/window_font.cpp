#include "debugger/ui/window_font.h"

#include <QFontDialog>

#include "core/settings_table.h"
#include "core/settings_values.h"

namespace navo {

QFont DesignedPaneFont(double pointSize) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    return font;
}

bool ChoosePaneFont(Platform& host, std::string_view section, QFont& font, QWidget* parent) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent, QString(), QFontDialog::MonospacedFonts);
    if (!ok) return false;
    WriteStoredFont(host, section,
                    {chosen.family().toStdString(), QString::number(chosen.pointSizeF()).toStdString(),
                     BoolSettingText(chosen.bold()), BoolSettingText(chosen.italic())});
    font = chosen;
    return true;
}

}  // namespace navo
