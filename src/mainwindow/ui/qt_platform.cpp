#include "mainwindow/ui/qt_platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "core/timers.h"

namespace navo {

QtPlatform::QtPlatform(std::string_view profileName, BoxService& boxes)
    : settings_(profileName), boxes_(boxes) {
    for (int i = 0; i < kTsTimerCount; ++i) {
        QTimer& timer = windowTimers_[static_cast<std::size_t>(i)];
        timer.setInterval(1000);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this, i] {
            if (machine_ != nullptr) TsTimerExpired(*machine_, i);
        });
    }
}

std::string QtPlatform::ReadSetting(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) {
    return settings_.Read(section, key, defaultValue);
}

void QtPlatform::WriteSetting(std::string_view section, std::string_view key, std::string_view value) {
    settings_.Write(section, key, value);
}

void QtPlatform::Yield() {
    Settle();
    QCoreApplication::processEvents();
}

void QtPlatform::YieldWaiting() {
    Settle();
    // The timer bounds the wait, so a loop that also watches machine state sees it often.
    constexpr int kWakeMs = 20;
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(kWakeMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

MsgResult QtPlatform::MessageBox(std::string_view text, std::string_view title, MsgButtons buttons,
                                 MsgIcon icon) {
    return boxes_.MessageBox(text, title, buttons, icon);
}

std::string QtPlatform::InputBox(std::string_view prompt, std::string_view title,
                                 std::string_view defaultAnswer) {
    return boxes_.InputBox(prompt, title, defaultAnswer);
}

bool QtPlatform::IsFormOpen(std::string_view caption) const {
    const QString wanted = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&](const QWidget* w) {
        const Qt::WindowType type = w->windowType();
        return (type == Qt::Window || type == Qt::Dialog) && w->windowTitle().compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

void QtPlatform::SetWindowTimer(int index, int32_t intervalMs, bool running) {
    if (index < 0 || index >= kTsTimerCount) return;
    QTimer& timer = windowTimers_[static_cast<std::size_t>(index)];
    timer.setInterval(std::max<int32_t>(intervalMs, 1));
    if (running) {
        timer.start();
    } else {
        timer.stop();
    }
}

}  // namespace navo
