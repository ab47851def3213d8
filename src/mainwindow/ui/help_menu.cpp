#include "mainwindow/ui/help_menu.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "mainwindow/main_texts.h"

namespace navo {

QString HelpPagePath() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(texts::kHelpPageName));
}

namespace {

bool OpenHelpPage(Platform& host, const QString& pagePath, const QString& fragment) {
    if (!QFileInfo(pagePath).isFile()) {
        host.MessageBox(texts::kHelpNotInstalled, texts::kHelpTitle, MsgButtons::Ok, MsgIcon::Information);
        return false;
    }
    QUrl url = QUrl::fromLocalFile(pagePath);
    if (!fragment.isEmpty()) url.setFragment(fragment);
    if (QDesktopServices::openUrl(url)) return true;
    // Without a browser the desktop opens nothing and says nothing; the user gets the path.
    host.MessageBox(texts::kHelpNoViewer + QDir::toNativeSeparators(pagePath).toStdString(), texts::kHelpTitle,
                    MsgButtons::Ok, MsgIcon::Information);
    return false;
}

}  // namespace

bool ShowHelp(Platform& host, HelpTopic topic, const QString& pagePath) {
    QString fragment;
    if (topic == HelpTopic::Index) fragment = QStringLiteral("index");
    if (topic == HelpTopic::HelpOnHelp) fragment = QStringLiteral("using-help");
    return OpenHelpPage(host, pagePath, fragment);
}

bool ShowHelpContext(Platform& host, int context, const QString& pagePath) {
    return OpenHelpPage(host, pagePath, QStringLiteral("context-") + QString::number(context));
}

}  // namespace navo
