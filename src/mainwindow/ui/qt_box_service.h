// Message and input boxes as modal Qt dialogs belonging to the active window, each wide
// enough for its title.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "mainwindow/box_service.h"

namespace navo {

class QtBoxService : public BoxService {
public:
    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons buttons,
                         MsgIcon icon) override;
    std::string InputBox(std::string_view prompt, std::string_view title,
                         std::string_view defaultAnswer) override;

private:
    // The window the next box belongs to (DialogOwner of the active window). Between two
    // boxes, a number asked again after a wrong answer, the window system may not have
    // given the activation back yet: the box then belongs to the window the last one did,
    // not to no window.
    QWidget* Owner();

    QPointer<QWidget> lastOwner_;
};

// CR LF and lone CR line breaks as Qt shows them.
QString BoxText(std::string_view text);

}  // namespace navo
