#include "core/util/ui/one_line_fields.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

namespace navo {

namespace {

bool IsLineEnd(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The line edit that takes a key sent to `target`: an editable combo box and a spin box
// hand their keys to theirs without the application seeing it.
QLineEdit* FieldOf(QObject* target) {
    if (auto* field = qobject_cast<QLineEdit*>(target)) return field;
    if (auto* combo = qobject_cast<QComboBox*>(target)) return combo->isEditable() ? combo->lineEdit() : nullptr;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(target))
        return spin->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

// What the field's own paste does, with OneLine of the text.
void PasteInto(QLineEdit* field, QClipboard::Mode mode) {
    if (field->isReadOnly()) return;
    const QString text = OneLine(QGuiApplication::clipboard()->text(mode));
    if (!text.isEmpty() || field->hasSelectedText()) field->insert(text);
}

bool NeedsOneLine(const QString& text) { return std::any_of(text.begin(), text.end(), IsLineEnd); }

// A drop as `drop` is, with other data: the same place, buttons, keys and actions, the one
// proposed among them (which a drop made anew would take from the keys alone).
class LineDrop : public QDropEvent {
public:
    LineDrop(const QDropEvent& drop, const QMimeData* data)
        : QDropEvent(drop.position(), drop.possibleActions(), data, drop.buttons(), drop.modifiers()) {
        m_defaultAction = drop.proposedAction();
        m_dropAction = drop.dropAction();
    }
};

class OneLineFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            return Key(watched, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonRelease:
            return MiddleButton(watched, static_cast<QMouseEvent*>(event));
        case QEvent::Drop:
            return Drop(watched, static_cast<QDropEvent*>(event));
        case QEvent::Show:
            ContextMenu(watched);
            return false;
        default:
            return false;
        }
    }

private:
    static bool Key(QObject* watched, QKeyEvent* key) {
        if (!key->matches(QKeySequence::Paste)) return false;
        QLineEdit* field = FieldOf(watched);
        if (field == nullptr || field->isReadOnly()) return false;
        QClipboard* clipboard = QGuiApplication::clipboard();
        // As Qt's line edit: Ctrl+Shift+Insert pastes the X selection.
        const QClipboard::Mode mode = key->key() == Qt::Key_Insert &&
                                              key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                                              clipboard->supportsSelection()
                                          ? QClipboard::Selection
                                          : QClipboard::Clipboard;
        if (!NeedsOneLine(clipboard->text(mode))) return false;
        PasteInto(field, mode);
        return true;
    }

    static bool MiddleButton(QObject* watched, QMouseEvent* mouse) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field == nullptr || field->isReadOnly() || mouse->button() != Qt::MiddleButton ||
            !QGuiApplication::clipboard()->supportsSelection() ||
            !NeedsOneLine(QGuiApplication::clipboard()->text(QClipboard::Selection)))
            return false;
        field->deselect();
        PasteInto(field, QClipboard::Selection);
        return true;
    }

    // The drop again, with one line of its text: the text is read from the drop once, since
    // a drop from another program fetches it from there at each reading (megabytes take
    // seconds), and the field takes the line as it takes any drop.
    static bool Drop(QObject* watched, QDropEvent* drop) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field == nullptr || dynamic_cast<LineDrop*>(drop) != nullptr || drop->mimeData() == nullptr ||
            !drop->mimeData()->hasText())
            return false;
        QMimeData line;
        line.setText(OneLine(drop->mimeData()->text()));
        LineDrop again(*drop, &line);
        QCoreApplication::sendEvent(field, &again);
        drop->setDropAction(again.dropAction());
        drop->setAccepted(again.isAccepted());
        return true;
    }

    // A line edit's own context menu, as it shows: its Paste pastes one line.
    static void ContextMenu(QObject* watched) {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu == nullptr || menu->objectName() != QLatin1String("qt_edit_menu")) return;
        auto* field = qobject_cast<QLineEdit*>(menu->parent());
        if (field == nullptr) return;
        const QString paste = QLineEdit::tr("&Paste");
        for (QAction* action : menu->actions()) {
            if (action->text().section(u'\t', 0, 0) != paste) continue;
            QObject::disconnect(action, &QAction::triggered, field, nullptr);
            QObject::connect(action, &QAction::triggered, field, [field] { PasteInto(field, QClipboard::Clipboard); });
        }
    }
};

}  // namespace

QString OneLine(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && IsLineEnd(text[from])) ++from;
    while (to > from && IsLineEnd(text[to - 1])) --to;
    const qsizetype end = std::find_if(text.begin() + from, text.begin() + to, IsLineEnd) - text.begin();
    return text.mid(from, end - from);
}

void KeepFieldsToOneLine() {
    static const QString name = QStringLiteral("navoOneLineFields");
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
    auto* filter = new OneLineFilter(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

}  // namespace navo
