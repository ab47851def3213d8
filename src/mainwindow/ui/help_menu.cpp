#include "mainwindow/ui/help_menu.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "mainwindow/main_texts.h"

namespace navo {

QString HelpPagePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(texts::kHelpPageName));
}

bool ShowHelp(Platform& host, HelpTopic topic, const QString& pagePath) {
    if (!QFileInfo(pagePath).isFile()) {
        host.MessageBox(texts::kHelpNotInstalled, texts::kHelpTitle, MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    QUrl url = QUrl::fromLocalFile(pagePath);
    if (topic == HelpTopic::Index) url.setFragment(QStringLiteral("index"));
    if (topic == HelpTopic::HelpOnHelp) url.setFragment(QStringLiteral("using-help"));
    return QDesktopServices::openUrl(url);
}

void SetTopMost(QWidget* window) {
    static QPointer<QWidget> topMost;
    const auto setFlag = [](QWidget* w, bool on) {
        const bool shown = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) w->show();  // changing the flags hides a shown window
    };
    if (topMost != nullptr && topMost != window) setFlag(topMost, false);
    if (window != nullptr) setFlag(window, true);
    topMost = window;
}

}  // namespace navo
