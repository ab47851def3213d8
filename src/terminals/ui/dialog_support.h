// What the CRT console's dialogs share: where they stand (dialog_place.h), and Ctrl+Tab,
// which selects the next tab of their tab strip from any field, after the last the first.
#pragma once

#include <string_view>

#include "iobus/ui/dialog_place.h"

class QEvent;
class QTabWidget;

namespace navo {

// For a dialog's event filter: true when the event was Ctrl+Tab and selected the next tab.
bool NextTabOnCtrlTab(QTabWidget& tabs, QEvent* event);

}  // namespace navo
