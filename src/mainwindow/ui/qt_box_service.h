// Message and input boxes as modal Qt dialogs belonging to the window the user is in
// (OwnerOfNextDialog, the record the file dialog shares), each wide enough for its title.
#pragma once

#include <QString>

#include "mainwindow/box_service.h"

namespace navo {

class QtBoxService : public BoxService {
public:
    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons buttons,
                         MsgIcon icon) override;
    std::string InputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultAnswer) override;
};

// CR LF and lone CR line breaks as Qt shows them.
QString BoxText(std::string_view text);

}  // namespace navo
