// Where a dialog stands: "Top" and "Left" in twips under its settings section, read when
// it opens (a missing key keeps the place the window system gives it) and written when it
// closes in the normal state, with "WindowState" as well where the dialog keeps it.
#pragma once

#include <string>
#include <string_view>

#include "core/platform.h"

class QWidget;

namespace navo {

void RestoreDialogPlace(QWidget& dialog, Platform& host, std::string_view section);
void SaveDialogPlace(const QWidget& dialog, Platform& host, std::string_view section, bool withState);

// Both for a modal dialog: the place is restored now and saved each time the dialog is
// hidden by its own closing (OK, Cancel, its close box), not when the window system hides
// it on minimising.
void KeepDialogPlace(QWidget& dialog, Platform& host, std::string section);

}  // namespace navo
