#include "debugger/ui/window_font.h"


#include "core/settings_table.h"
#include "core/settings_values.h"
#include "core/util/ui/font_dialog.h"

namespace navo {

QFont DesignedPaneFont(double pointSize) {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    return font;
}

bool ChoosePaneFont(Platform& host, std::string_view section, QFont& font, QWidget* parent) {
    // Only what is stored is offered and taken: no effects.
    FontDialog dialog(font, QColor(Qt::black), {.FixedPitchOnly = true}, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QFont chosen = dialog.ChosenFont();
    WriteStoredFont(host, section,
                    {chosen.family().toStdString(), QString::number(chosen.pointSizeF()).toStdString(),
                     BoolSettingText(chosen.bold()), BoolSettingText(chosen.italic())});
    font.setFamily(chosen.family());
    font.setPointSizeF(chosen.pointSizeF());
    font.setBold(chosen.bold());
    font.setItalic(chosen.italic());
    return true;
}

}  // namespace navo
