// Message and input boxes of the program. The Qt service shows modal boxes; tests hand
// in a fake that records the question and answers from a script, so nothing blocks.
#pragma once

#include <string>
#include <string_view>

#include "core/platform.h"

namespace navo {

class BoxService {
public:
    virtual ~BoxService() = default;
    // text and prompt may hold CR LF line breaks.
    virtual MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons buttons,
                                 MsgIcon icon) = 0;
    // "" when the user cancels.
    virtual std::string InputBox(std::string_view prompt, std::string_view title,
                                 std::string_view defaultAnswer) = 0;
};

}  // namespace navo
