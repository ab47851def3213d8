// Tolva's output block under random edits around its display breaks: typed keys, deletions,
// pastes and drops, its context menu, undo and redo, a rewrite of the block by the form,
// and edits made while a long paste goes in, each leaving the block and its copy as a plain
// string given the same edits (tests/core/testkit/long_line_edits.h).
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

#include "core/util/ui/plain_paste.h"
#include "testkit/long_line_edits.h"
#include "tools/diskparams/ui/form_tolva.h"

namespace tolva {
namespace {

struct SilentPrompter : Prompter {
    void ShowInformation(const std::string&, const std::string&) override {}
};

TEST(OutputBlockEditsTest, RandomEditsAroundDisplayBreaksLeaveTheBlockAsAPlainString) {
    SilentPrompter prompter;
    FormTolva form(&prompter);
    form.show();
    auto* block = dynamic_cast<navo::PlainPastePlainTextEdit*>(form.findChild<QPlainTextEdit*>(QStringLiteral("txtXLT")));
    ASSERT_NE(block, nullptr);
    auto* stagger = form.findChild<QLineEdit*>(QStringLiteral("txtStagger"));
    ASSERT_NE(stagger, nullptr);
    block->setFocus();
    navo::testing::LongLineControl control = navo::testing::ControlOf(block);
    control.Menu = [block](const char* edit) {
        const std::unique_ptr<QMenu> menu(block->CreateEditMenu(QPoint(1, 1)));
        for (QAction* action : menu->actions()) {
            // The menu shows the control as it is now: an item it offers disabled is not chosen.
            if (action->objectName() == QLatin1String(edit)) {
                if (!action->isEnabled()) return false;
                action->trigger();
                return true;
            }
        }
        return false;
    };
    // The form writes its block anew when a field changes.
    control.Clear = [block, stagger] {
        stagger->setText(QString::number(stagger->text().toInt() % 4 + 1));
        return block->toPlainText();
    };
    control.Undo = true;
    // Seeds that once failed: 715, undo after Select All and Delete during a paste; 2626, a
    // drop whose caret was placed inside Qt's edit block around it (a crash).
    navo::testing::RunRandomEdits(control, 200, 12, {715, 2626});
    QApplication::clipboard()->clear();
}

}  // namespace
}  // namespace tolva
