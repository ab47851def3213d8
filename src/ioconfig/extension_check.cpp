#include "ioconfig/extension_check.h"

#include <cctype>

#include "ioconfig/ioconfig_texts.h"

namespace navo {

bool HasExtension(std::string_view path, std::string_view extension) {
    if (path.size() < extension.size()) return false;
    const std::string_view tail = path.substr(path.size() - extension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    }
    return true;
}

bool CheckExtensionOrRefuse(Platform& host, const std::string& path, std::string_view extension,
                            std::string_view mustBe) {
    if (HasExtension(path, extension)) return true;
    host.MessageBox(std::string(iotexts::kNotProperExtension) + "\r\n" + path + "\r\n" + std::string(mustBe),
                    iotexts::kRefuseTitle, MsgButtons::OkCancel, MsgIcon::Warning);
    return false;
}

}  // namespace navo
