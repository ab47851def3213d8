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
    const QVariant value = settings_.value(Key(section, key));
    // A hand-edited value with commas reads back as a list: not a text we wrote.
    if (!value.isValid() || value.typeId() != QMetaType::QString) return std::string(defaultValue);
    return value.toString().toStdString();
}

void QtSettingsStore::Write(std::string_view section, std::string_view key, std::string_view value) {
    settings_.setValue(Key(section, key), QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
}

void QtSettingsStore::Sync() { settings_.sync(); }

}  // namespace navo
