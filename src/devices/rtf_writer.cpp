#include "devices/rtf_writer.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>
#include <vector>

#include "core/util/windows1252.h"
#include "devices/printer_console.h"

namespace navo {

namespace {

std::string FamilyOf(const QTextCharFormat& f) {
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? std::string() : families.front().toStdString();
}

template <class T>
int IndexIn(std::vector<T>& list, const T& value) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) return static_cast<int>(i);
    list.push_back(value);
    return static_cast<int>(list.size() - 1);
}

void AppendEscaped(std::string& out, const QString& text) {
    static const char* hex = "0123456789abcdef";
    auto byteOut = [&](int b) {
        out += "\\'";
        out.push_back(hex[(b >> 4) & 15]);
        out.push_back(hex[b & 15]);
    };
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == 0x2028) {
            out += "\\line ";
        } else if (c >= 0x20 && c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (const int b = Windows1252OfChar(c); b >= 0) {
            byteOut(b);
        } else {
            out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
        }
    }
}

}  // namespace

std::string DocumentToRtf(const QTextDocument& document) {
    std::vector<std::string> fonts;
    std::vector<QRgb> colours;
    std::string body;
    bool firstBlock = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!firstBlock) body += "\\par\n";
        firstBlock = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat f = fragment.charFormat();
            body += "\\plain\\f" + std::to_string(IndexIn(fonts, FamilyOf(f)));
            const double size = f.fontPointSize() > 0 ? f.fontPointSize() : 8.25;
            body += "\\fs" + std::to_string(static_cast<int>(std::lround(size * 2)));
            if (f.fontWeight() >= QFont::Bold) body += "\\b";
            if (f.fontItalic()) body += "\\i";
            if (f.fontUnderline()) body += "\\ul";
            if (f.fontStrikeOut()) body += "\\strike";
            const QRgb colour = f.foreground().style() == Qt::NoBrush ? qRgb(0, 0, 0) : f.foreground().color().rgb();
            body += "\\cf" + std::to_string(IndexIn(colours, colour) + 1);
            const int twips = f.property(kCharOffsetTwipsProperty).toInt();
            if (twips > 0) body += "\\up" + std::to_string(twips / 10);
            if (twips < 0) body += "\\dn" + std::to_string(-twips / 10);
            body.push_back(' ');
            AppendEscaped(body, fragment.text());
        }
    }
    if (fonts.empty()) fonts.push_back(std::string());
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\fnil ";
        AppendEscaped(out, QString::fromStdString(fonts[i]));
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const QRgb c : colours)
        out += "\\red" + std::to_string(qRed(c)) + "\\green" + std::to_string(qGreen(c)) + "\\blue" +
               std::to_string(qBlue(c)) + ";";
    out += "}\n\\pard ";
    out += body;
    out += "\\par\n}\n";
    return out;
}

std::string DocumentToText(const QTextDocument& document) {
    const QString text = document.toRawText();
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            out.push_back('\n');
            continue;
        }
        const int b = Windows1252OfChar(c);
        out.push_back(b >= 0 ? static_cast<char>(b) : '?');
    }
    return out;
}

}  // namespace navo
