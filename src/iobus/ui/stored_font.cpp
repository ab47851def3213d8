/*
 * Lays stored font settings over a designed font, each one independently of the rest, and lets the
 * user choose new ones, which are written to the settings and applied to the caller's font
 * together.
 */
#include "iobus/ui/stored_font.h"

#include <QString>

#include "core/settings_values.h"
#include "core/util/ui/font_dialog.h"

namespace navo {

QFont WithStoredFont(QFont font, const StoredFont& stored) {
    if (!stored.Name.empty()) font.setFamily(QString::fromStdString(stored.Name));
    bool ok = false;
    const double points = QString::fromStdString(stored.Size).toDouble(&ok);
    // An empty or malformed size leaves ok false, and one outside the range, such as 0.5 or 300,
    // is dropped as well; 10.5 is accepted.
    if (ok && points >= 1 && points <= 200) font.setPointSizeF(points);
    if (const auto bold = ParseBoolSetting(stored.Bold)) font.setBold(*bold);
    if (const auto italic = ParseBoolSetting(stored.Italic)) font.setItalic(*italic);
    return font;
}

bool ChooseStoredFont(Platform& host, std::string_view section, QFont& font, QWidget* parent) {
    FontDialog dialog(font, QColor(Qt::black), {.FixedPitchOnly = true}, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QFont chosen = dialog.ChosenFont();
    WriteStoredFont(host, section,
                    {chosen.family().toStdString(), QString::number(chosen.pointSizeF()).toStdString(),
                     BoolSettingText(chosen.bold()), BoolSettingText(chosen.italic())});
    // Copied one by one instead of assigning the chosen font, which would replace the caller's
    // other font properties too.
    font.setFamily(chosen.family());
    font.setPointSizeF(chosen.pointSizeF());
    font.setBold(chosen.bold());
    font.setItalic(chosen.italic());
    return true;
}

}  // namespace navo
