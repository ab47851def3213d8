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
    QPointer<QWidget> lastOwner_;  // the window the last box belonged to
};

// CR LF and lone CR line breaks as Qt shows them.
QString BoxText(std::string_view text);

}  // namespace navo
