// The help page beside the program: where the Help menu looks for it, opened at anchors it
// holds, an anchor for every window help context the program's sources use, and no link that
// leads nowhere or off the page.
#include <QAction>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

#include "mainwindow/main_texts.h"
#include "mainwindow/ui/help_menu.h"
#include "window_fixture.h"

namespace navo {
namespace {

using testing::Program;
using testing::SettingsFolder;

QString PageText() {
    QFile file(HelpPagePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QStringList Captures(const QString& text, const QString& pattern) {
    QStringList found;
    const QRegularExpression re(pattern);
    for (auto it = re.globalMatch(text); it.hasNext();) found << it.next().captured(1);
    return found;
}

QSet<QString> Ids(const QString& page) {
    const QStringList ids = Captures(page, QStringLiteral(R"(\sid="([^"]*)\")"));
    return QSet<QString>(ids.begin(), ids.end());
}

// The help context numbers the sources name: constants "...HelpContext = N" and literal
// numbers handed to a ShowHelp call.
QSet<int> HelpContextsInSources() {
    QSet<int> contexts;
    QDirIterator it(QStringLiteral(NAVO_SOURCE_DIR "/src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QString& n : Captures(text, QStringLiteral(R"(HelpContext\s*=\s*(\d+))"))) contexts.insert(n.toInt());
        for (const QString& n : Captures(text, QStringLiteral(R"(ShowHelp\w*\((?:[^(),]*,\s*)?(\d+)\s*[,)])")))
            contexts.insert(n.toInt());
    }
    return contexts;
}

// Takes the URLs handed to the desktop instead of starting a browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> Urls;

public slots:
    void Open(const QUrl& url) { Urls.push_back(url); }
};

TEST(HelpPageTest, HelpMenuOpensThePageBesideTheProgramAtAnchorsItHolds) {
    ASSERT_TRUE(QFileInfo(HelpPagePath()).isFile()) << HelpPagePath().toStdString();
    const QSet<QString> ids = Ids(PageText());
    SettingsFolder folder;
    Program p("TEST");
    UrlRecorder desktop;
    for (const char* item : {"mnuHelpContents", "mnuHelpIndex", "mnuHelpHelp"}) p.Find<QAction>(item)->trigger();

    EXPECT_TRUE(p.boxes.Messages.empty()) << p.boxes.Messages.front().Text;
    ASSERT_EQ(desktop.Urls.size(), 3);
    const QStringList fragments = {QString(), QStringLiteral("index"), QStringLiteral("using-help")};
    for (int i = 0; i < 3; ++i) {
        const QUrl& url = desktop.Urls[i];
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(QFileInfo(url.toLocalFile()).canonicalFilePath(), QFileInfo(HelpPagePath()).canonicalFilePath());
        EXPECT_EQ(url.fragment(), fragments[i]);
        if (!fragments[i].isEmpty()) {
            EXPECT_TRUE(ids.contains(url.fragment())) << url.fragment().toStdString();
        }
    }
}

TEST(HelpPageTest, WithoutABrowserTheHelpMenuNamesThePage) {
    // The off-screen platform has no browser to start; elsewhere this would open one.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) GTEST_SKIP() << "needs the off-screen platform";
    SettingsFolder folder;
    Program p("TEST");
    p.Find<QAction>("mnuHelpIndex")->trigger();
    ASSERT_EQ(p.boxes.Messages.size(), 1u);
    EXPECT_EQ(p.boxes.Messages[0].Text, texts::kHelpNoViewer + HelpPagePath().toStdString());
    EXPECT_EQ(p.boxes.Messages[0].Title, "Help");
}

TEST(HelpPageTest, EveryWindowHelpContextOfTheSourcesHasItsAnchor) {
    const QSet<QString> ids = Ids(PageText());
    const QSet<int> contexts = HelpContextsInSources();
    EXPECT_TRUE(contexts.contains(500)) << "the CRT window's context was not found in the sources";
    SettingsFolder folder;
    Program p("TEST");
    UrlRecorder desktop;
    for (int context : contexts) {
        desktop.Urls.clear();
        ASSERT_TRUE(ShowHelpContext(p.host, context)) << context;
        ASSERT_EQ(desktop.Urls.size(), 1);
        EXPECT_TRUE(ids.contains(desktop.Urls.front().fragment())) << "no anchor for help context " << context;
    }
}

TEST(HelpPageTest, LinksStayOnThePageAndEachFindsOneAnchor) {
    const QString page = PageText();
    ASSERT_FALSE(page.isEmpty());
    const QStringList idList = Captures(page, QStringLiteral(R"(\sid="([^"]*)\")"));
    const QSet<QString> ids(idList.begin(), idList.end());
    EXPECT_EQ(ids.size(), idList.size()) << "an id appears twice";
    const QStringList hrefs = Captures(page, QStringLiteral(R"(\shref="([^"]*)\")"));
    EXPECT_FALSE(hrefs.isEmpty());
    for (const QString& href : hrefs) {
        ASSERT_TRUE(href.startsWith(u'#')) << "a link off the page: " << href.toStdString();
        EXPECT_TRUE(ids.contains(href.mid(1))) << "no anchor for " << href.toStdString();
    }
    // Self-contained: nothing is fetched from elsewhere.
    for (const char* outside : {" src=", "url(", "@import", "<link", "<script"})
        EXPECT_FALSE(page.contains(QLatin1String(outside), Qt::CaseInsensitive)) << outside;
}

}  // namespace
}  // namespace navo

#include "help_page_test.moc"
