// The settings store: one INI file per profile, named after the application title
// followed by the profile ("Navo", "NavoTEST"), in the user's configuration folder.
#pragma once

#include <QSettings>
#include <optional>
#include <string>
#include <string_view>

namespace navo {

class QtSettingsStore {
public:
    explicit QtSettingsStore(std::string_view profileName);

    static QString ApplicationName(std::string_view profileName);

    // The stored text, or the default when the key is missing or holds no single text.
    std::string Read(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    void Write(std::string_view section, std::string_view key, std::string_view value);
    // Writes pending changes to the file now; false when the file could not be written.
    bool Sync();

    // The text of a value as QSettings decoded it from the file, the same on every start.
    static std::optional<QString> SettingText(const QVariant& value);
    QString FileName() const { return settings_.fileName(); }

private:
    mutable QSettings settings_;
};

}  // namespace navo
