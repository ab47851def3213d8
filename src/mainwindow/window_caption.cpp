#include "mainwindow/window_caption.h"

#include "mainwindow/main_texts.h"

namespace navo {

std::string WindowCaption(std::string_view profileName, std::string_view status) {
    std::string caption(profileName.empty() ? std::string_view(texts::kNoProfileCaption) : profileName);
    caption += " - ";
    caption += status;
    return caption;
}

}  // namespace navo
