// What the CRT console's dialogs share: where they stand ("Top" and "Left" in twips under
// their settings section, read when they open and written when they close in the normal
// state, with "WindowState" as well where the dialog keeps it), and Ctrl+Tab, which
// selects the next tab of their tab strip from any field, after the last the first.
#pragma once

#include <string_view>

#include "core/platform.h"

class QEvent;
class QTabWidget;
class QWidget;

namespace navo {

void RestoreDialogPlace(QWidget& dialog, Platform& host, std::string_view section);
void SaveDialogPlace(const QWidget& dialog, Platform& host, std::string_view section, bool withState);

// For a dialog's event filter: true when the event was Ctrl+Tab and selected the next tab.
bool NextTabOnCtrlTab(QTabWidget& tabs, QEvent* event);

}  // namespace navo
