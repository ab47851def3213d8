#include "devices/rtf_writer.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

#include "core/util/rtf_document.h"
#include "core/util/windows1252.h"
#include "devices/printer_console.h"

namespace navo {

std::string DocumentToRtf(const QTextDocument& document) {
    RtfDocument doc;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat f = fragment.charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            RtfCharFormat run;
            run.Font = doc.AddFont(families.isEmpty() ? std::string() : families.front().toStdString());
            run.HalfPoints = static_cast<int>(std::lround((f.fontPointSize() > 0 ? f.fontPointSize() : 8.25) * 2));
            run.Bold = f.fontWeight() >= QFont::Bold;
            run.Italic = f.fontItalic();
            run.Underline = f.fontUnderline();
            run.Strike = f.fontStrikeOut();
            const QColor colour = f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
            run.Colour = doc.AddColour({static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                                        static_cast<uint8_t>(colour.blue())});
            // Twips to half points.
            run.RaiseHalfPoints = f.property(kCharOffsetTwipsProperty).toInt() / 10;
            doc.AppendText(run, fragment.text().toStdString());
        }
        doc.EndParagraph();
    }
    return doc.Finish();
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
