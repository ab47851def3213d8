#pragma once
// The ending test of the commands that read or write a kind's file: the chosen name must
// end in one of the kind's endings, in any case; otherwise the "Refuse" box.

#include <string>

#include "core/core_texts.h"
#include "core/platform.h"
#include "core/util/file_endings.h"

namespace navo {

// True when `path` has one of the endings, else the "Refuse" box naming the path and the
// endings' words ("Must be .PIO"). `host` is one that shows message boxes as Platform does.
template <class Host>
bool CheckExtensionOrRefuse(Host& host, const std::string& path, const FileEndings& endings) {
    if (endings.Accepts(path)) return true;
    host.MessageBox(std::string(texts::kNotProperExtension) + "\r\n" + path + "\r\n" + endings.MustBe(),
                    texts::kRefuseTitle, MsgButtons::OkCancel, MsgIcon::Warning);
    return false;
}

}  // namespace navo
