#include "debugger/ui/window_font.h"

#include <QFontDialog>
#include <charconv>
#include <string>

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
    const std::string name = host.ReadSetting(section, "FontName", "");
    const std::string size = host.ReadSetting(section, "FontSize", "");
    const std::string bold = host.ReadSetting(section, "FontBold", "");
    const std::string italic = host.ReadSetting(section, "FontItalic", "");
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
    host.WriteSetting(section, "FontName", chosen.family().toStdString());
    host.WriteSetting(section, "FontSize", QString::number(chosen.pointSizeF()).toStdString());
    host.WriteSetting(section, "FontBold", chosen.bold() ? "True" : "False");
    host.WriteSetting(section, "FontItalic", chosen.italic() ? "True" : "False");
    font = chosen;
    return true;
}

}  // namespace navo
