#include "core/util/ui/dialog_owner.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "core/util/ui/top_most_window.h"

namespace navo {

namespace {

// The program's windows in the order they were last activated, the latest at the back;
// a window destroyed since reads as null.
class ActivationRecord {
public:
    void Note(QWidget* window) {
        if (window == nullptr) return;
        std::erase_if(order_, [window](const QPointer<QWidget>& w) { return w == nullptr || w == window; });
        order_.emplace_back(window);
        // Far more than dialogs ever stand over one another.
        if (order_.size() > kKept) order_.erase(order_.begin());
    }

    QWidget* LatestShown() const {
        for (auto w = order_.rbegin(); w != order_.rend(); ++w)
            if (*w != nullptr && (*w)->isVisible()) return *w;
        return nullptr;
    }

private:
    static constexpr std::size_t kKept = 32;
    std::vector<QPointer<QWidget>> order_;
};

ActivationRecord& Record() {
    static ActivationRecord record;
    return record;
}

QWidget* WidgetOf(const QWindow* window) {
    if (window == nullptr) return nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [window](const QWidget* w) { return w->windowHandle() == window; });
    return found != windows.end() ? *found : nullptr;
}

QWidget* ShownActiveWindow() {
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && active->isVisible() ? active : nullptr;
}

}  // namespace

void FollowActiveWindows() {
    static bool following = false;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (following || app == nullptr) return;
    following = true;
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app,
                     [](QWindow* window) { Record().Note(WidgetOf(window)); });
    Record().Note(ShownActiveWindow());
}

QWidget* OwnerOfNextDialog() {
    FollowActiveWindows();
    QWidget* owner = ShownActiveWindow();
    if (owner != nullptr) {
        Record().Note(owner);
    } else {
        owner = Record().LatestShown();
    }
    return DialogOwner(owner);
}

}  // namespace navo
