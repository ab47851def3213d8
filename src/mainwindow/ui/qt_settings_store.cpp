#include "mainwindow/ui/qt_settings_store.h"

#include "mainwindow/main_texts.h"

namespace navo {

namespace {

QString Key(std::string_view section, std::string_view key) {
    return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + QLatin1Char('/') +
           QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

QString QtSettingsStore::ApplicationName(std::string_view profileName) {
    return QString::fromLatin1(texts::kAppTitle) +
           QString::fromUtf8(profileName.data(), static_cast<qsizetype>(profileName.size()));
}

QtSettingsStore::QtSettingsStore(std::string_view profileName)
    : settings_(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(texts::kAppTitle),
                ApplicationName(profileName)) {}

std::string QtSettingsStore::Read(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
    const std::optional<QString> text = SettingText(settings_.value(Key(section, key)));
    return text ? text->toStdString() : std::string(defaultValue);
}

std::optional<QString> QtSettingsStore::SettingText(const QVariant& value) {
    // QSettings hands back what an INI line decodes to: plain text, a list for a line
    // with commas, or a typed value for "@Variant(...)" and its kin. When the file is
    // written again, numbers and Booleans come back as plain text and a one-element list
    // as that element, so those read as that text now already; anything else (an empty
    // or longer list, a rectangle, an invalid value) has no text of its own.
    switch (value.typeId()) {
        case QMetaType::QString: return value.toString();
        case QMetaType::QStringList:
        case QMetaType::QVariantList: {
            const QVariantList items = value.toList();
            if (items.size() != 1) return std::nullopt;
            return SettingText(items.front());
        }
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::QByteArray: return value.toString();
        default: return std::nullopt;
    }
}

void QtSettingsStore::Write(std::string_view section, std::string_view key, std::string_view value) {
    settings_.setValue(Key(section, key), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

bool QtSettingsStore::Sync() {
    settings_.sync();
    return settings_.status() == QSettings::NoError;
}

}  // namespace navo
