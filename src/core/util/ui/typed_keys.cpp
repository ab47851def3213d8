#include "core/util/ui/typed_keys.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace navo {

bool IsModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

QString TypedCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty() || IsModifierKey(event.key())) return {};
    const Qt::KeyboardModifiers held = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::NoModifier && held != (Qt::ControlModifier | Qt::AltModifier)) return {};
    const QChar first = text.front();
    if (first.isHighSurrogate())
        return text.size() > 1 && text[1].isLowSurrogate() && QChar::isPrint(QChar::surrogateToUcs4(first, text[1]))
                   ? text.left(2)
                   : QString();
    return first.isPrint() ? text.left(1) : QString();
}

void TypeComposedText(const QInputMethodEvent& event, const std::function<void(QKeyEvent*)>& type) {
    if (event.replacementLength() != 0) return;
    const QString text = event.commitString();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
        if (!TypedCharacter(key).isEmpty()) type(&key);
        i += n;
    }
}

}  // namespace navo
