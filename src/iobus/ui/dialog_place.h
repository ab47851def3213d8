// Where a dialog stands: "Top" and "Left" (its frame's top-left corner) in twips under its
// settings section, read when it opens and written when it closes in the normal state,
// with "WindowState" as well where the dialog keeps it. It opens by the program's one
// placement rule (core/util/ui/window_place.h): at the stored place pulled back onto a
// screen where needed, or with none beside the main window.
#pragma once

#include <string>
#include <string_view>

#include "core/platform.h"

class QWidget;

namespace navo {

void RestoreDialogPlace(QWidget& dialog, Platform& host, std::string_view section);
void SaveDialogPlace(const QWidget& dialog, Platform& host, std::string_view section, bool withState);

// Both for a modal dialog: the place is restored now, checked again with the dialog's
// laid-out size when it is first shown, and saved each time the dialog is hidden by its
// own closing (OK, Cancel, its close box), not when the window system hides it on
// minimising.
void KeepDialogPlace(QWidget& dialog, Platform& host, std::string section);

}  // namespace navo
