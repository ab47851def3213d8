#include "core/headless_platform.h"

#include <cstdio>

#include "core/util/text_filters.h"

namespace navo {

namespace {
std::string SettingKey(std::string_view section, std::string_view key) {
    return std::string(section) + "/" + std::string(key);
}

MsgResult FirstButton(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
        case MsgButtons::OkCancel: return MsgResult::Ok;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgResult::Yes;
        case MsgButtons::RetryCancel: return MsgResult::Retry;
        case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    }
    return MsgResult::Ok;
}
}  // namespace

std::string HeadlessPlatform::ReadSetting(std::string_view section, std::string_view key,
                                          std::string_view defaultValue) {
    const auto it = settings_.find(SettingKey(section, key));
    return it != settings_.end() ? it->second : std::string(defaultValue);
}

void HeadlessPlatform::WriteSetting(std::string_view section, std::string_view key, std::string_view value) {
    settings_[SettingKey(section, key)] = std::string(value);
}

MsgResult HeadlessPlatform::MessageBox(std::string_view text, std::string_view title, MsgButtons buttons,
                                       MsgIcon) {
    const std::string lines = LineBreaksToNewlines(text);
    std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(title.size()), title.data(), lines.c_str());
    return FirstButton(buttons);
}

void HeadlessPlatform::SetWindowTimer(int index, int32_t intervalMs, bool running) {
    if (index < 0 || index >= static_cast<int>(windowTimers_.size())) return;
    windowTimers_[index] = {intervalMs, running};
}

std::string HeadlessPlatform::InputBox(std::string_view, std::string_view, std::string_view) { return ""; }

}  // namespace navo
