/*
 * Tests a file name against the endings its caller accepts; a refusal shows a warning and gives
 * false whichever button is pressed.
 */
#include "ioconfig/extension_check.h"

namespace navo {

bool CheckExtensionOrRefuse(Platform& host, const std::string& path, const FileEndings& endings) {
    if (endings.Accepts(path)) return true;
    host.MessageBox(std::string(iotexts::kNotProperExtension) + "\r\n" + path + "\r\n" + std::string(endings.MustBe),
                    iotexts::kRefuseTitle, MsgButtons::OkCancel, MsgIcon::Warning);
    return false;
}

}  // namespace navo
