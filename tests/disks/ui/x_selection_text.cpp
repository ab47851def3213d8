// Prints the text of the X display's primary selection (what was last selected with the
// mouse in any window), or with --clipboard the clipboard's, on standard output, so a
// shell test reads a window's text back without screenshots. Exits with 1 when empty.
#include <QClipboard>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const bool clipboard = argc > 1 && std::strcmp(argv[1], "--clipboard") == 0;
    const QString text = QGuiApplication::clipboard()->text(clipboard ? QClipboard::Clipboard : QClipboard::Selection);
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    return text.isEmpty() ? 1 : 0;
}
