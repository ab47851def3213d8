#include "debugger/ui/window_font.h"

#include <QFontDialog>
#include <charconv>
#include <string>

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

namespace {

// "True" or "False" as the settings write them; anything else is no value.
int StoredBoolean(const std::string& text) {
    if (text == "True") return 1;
    if (text == "False") return 0;
    return -1;
}

}  // namespace

void LoadPaneFont(Platform& host, std::string_view section, QFont& font) {
    const StoredFont stored = ReadStoredFont(host, section);
    const std::string& name = stored.Name;
    const std::string& size = stored.Size;
    const std::string& bold = stored.Bold;
    const std::string& italic = stored.Italic;
    if (!name.empty()) font.setFamily(QString::fromStdString(name));
    double points = 0;
    const auto [end, ec] = std::from_chars(size.data(), size.data() + size.size(), points);
    if (ec == std::errc() && end == size.data() + size.size() && points >= 1 && points <= 200) font.setPointSizeF(points);
    if (StoredBoolean(bold) >= 0) font.setBold(StoredBoolean(bold) == 1);
    if (StoredBoolean(italic) >= 0) font.setItalic(StoredBoolean(italic) == 1);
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
