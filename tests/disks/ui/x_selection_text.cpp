// The X display's selections for the shell tests, which read a window's text back without
// screenshots and give a window something to paste:
//   x_selection_text               prints the primary selection's text (what was last
//                                  selected in any window); exits with 1 when empty
//   x_selection_text --clipboard   the same for the clipboard
//   x_selection_text --take        prints the primary selection's text as above, then
//                                  leaves the selection with no owner (empty), so a text read
//                                  back later is one selected since
//   x_selection_text --hold TEXT   holds TEXT on the clipboard until ended, or until another
//                                  program takes the clipboard
//   x_selection_text --hold-file FILE   the same with the UTF-8 text of FILE (a text too
//                                  long for a command line)
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    const char* mode = argc > 1 ? argv[1] : "";
    const bool holdFile = std::strcmp(mode, "--hold-file") == 0;
    if ((holdFile || std::strcmp(mode, "--hold") == 0) && argc > 2) {
        QString text = QString::fromLocal8Bit(argv[2]);
        if (holdFile) {
            QFile file(text);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", argv[2]);
                return 2;
            }
            text = QString::fromUtf8(file.readAll());
        }
        clipboard->setText(text, QClipboard::Clipboard);
        QObject::connect(clipboard, &QClipboard::changed, &app, [&app, clipboard](QClipboard::Mode changed) {
            if (changed == QClipboard::Clipboard && !clipboard->ownsClipboard()) app.quit();
        });
        return app.exec();
    }
    const bool fromClipboard = std::strcmp(mode, "--clipboard") == 0;
    const QString text = clipboard->text(fromClipboard ? QClipboard::Clipboard : QClipboard::Selection);
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    if (std::strcmp(mode, "--take") == 0) clipboard->clear(QClipboard::Selection);
    return text.isEmpty() ? 1 : 0;
}
