/*
 * Ties a checkable menu item to a window that is created on demand and deletes itself on closing.
 * SetShown opens or closes it, and its closed signal unchecks the item whoever closed it.
 */
#include "iobus/ui/hand_panels_switch.h"

#include <QAction>

namespace navo {

HandPanelsSwitch::HandPanelsSwitch(Machine& m, HandPanels& panels, std::function<std::string(bool)> askPath,
                                   QAction* item)
    : m_(m), model_(panels), askPath_(std::move(askPath)), item_(item) {
    if (item_ != nullptr) {
        item_->setCheckable(true);
        connect(item_, &QAction::triggered, this, [this](bool checked) { SetShown(checked); });
    }
}

HandPanelsSwitch::~HandPanelsSwitch() {
    if (window_ != nullptr) {
        // No signal of the window may reach this object while it is being destroyed.
        window_->disconnect(this);
        delete window_.data();  // saves and unbinds as a close does
    }
}

void HandPanelsSwitch::SetShown(bool shown) {
    if (!shown) {
        if (window_ != nullptr) window_->close();
        return;
    }
    if (window_ == nullptr) {
        window_ = new HandPanelsWindow(model_, m_, askPath_);
        connect(window_, &HandPanelsWindow::closed, this, [this] {
            if (item_ != nullptr) item_->setChecked(false);
        });
        window_->Load();
    }
    // Clears just these two flags, so a minimised or maximised window comes back normal.
    window_->setWindowState(window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    window_->show();
    window_->raise();
    window_->activateWindow();
    if (item_ != nullptr) item_->setChecked(true);
}

}  // namespace navo
