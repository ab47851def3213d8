#pragma once
// Key events as a desktop's window system (X) delivers them, for the tests that type into
// the text controls: a press of Ctrl alone before a Ctrl combination and of Shift alone
// before a Shift one (each press carrying its own modifier), their releases after it, and
// the text X gives the key: Delete DEL (7Fh) whatever is held (the keypad's Delete none),
// Ctrl and a letter the letter's control character, Enter CR, Tab HT, BackSpace BS, Escape
// ESC. The off-screen platform gives none of these, so a control tested only there never
// sees them. A character composed from a dead key and a letter comes as no key press: the
// input method takes both keys and gives the control an input-method event whose commit
// string is the character, maybe after a preedit event showing the dead key.

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>

namespace navo::testing {

// The text of a key press: `typed` (the character a key types) if given, else what X gives.
inline QString DesktopText(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& typed = {}) {
    if (!typed.isEmpty()) return typed;
    switch (key) {
    case Qt::Key_Delete: return modifiers & Qt::KeypadModifier ? QString() : QStringLiteral("\x7F");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1B");
    default: break;
    }
    if ((modifiers & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(static_cast<char16_t>(key - Qt::Key_A + 1)));
    return {};
}

// A key pressed and released on `to` as X delivers it (above).
inline void SendDesktopKey(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& typed = {}) {
    const auto send = [to](QEvent::Type type, int k, Qt::KeyboardModifiers m, const QString& text) {
        QKeyEvent event(type, k, m, text);
        QApplication::sendEvent(to, &event);
    };
    const bool ctrl = modifiers & Qt::ControlModifier, shift = modifiers & Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrlHeld = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    if (ctrl) send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, {});
    if (shift) send(QEvent::KeyPress, Qt::Key_Shift, ctrlHeld | Qt::ShiftModifier, {});
    const QString text = DesktopText(key, modifiers, typed);
    send(QEvent::KeyPress, key, modifiers, text);
    send(QEvent::KeyRelease, key, modifiers, text);
    if (shift) send(QEvent::KeyRelease, Qt::Key_Shift, ctrlHeld, {});
    if (ctrl) send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, {});
}

// A character (or text) composed by the desktop's input method, as it reaches `to`: with
// `preedit`, first the preedit event showing it (a dead key's own character), then the
// event that commits `text` and ends the preedit.
inline void SendComposedText(QWidget* to, const QString& text, const QString& preedit = {}) {
    if (!preedit.isEmpty()) {
        QInputMethodEvent shown(preedit, {});
        QApplication::sendEvent(to, &shown);
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(to, &commit);
}

}  // namespace navo::testing
