// Where a dialog stands: "Top" and "Left" (its frame's top-left corner) in twips under its
// settings section, read when it opens and written when it closes in the normal state,
// with "WindowState" as well where the dialog keeps it. A stored place is brought back onto
// the screen where it lies off it (core/util/ui/window_place.h); with none stored the
// dialog opens where Qt and the window manager place it.
#pragma once

#include <string>
#include <string_view>

#include "core/platform.h"

class QWidget;

namespace navo {

// Restores the place before the dialog is first shown, once it is laid out (at the end of
// its constructor).
void RestoreDialogPlace(QWidget& dialog, Platform& host, std::string_view section);
void SaveDialogPlace(const QWidget& dialog, Platform& host, std::string_view section, bool withState);

// Both for a modal dialog: the place is restored now (at the end of its constructor) and
// saved each time the dialog is hidden by its own closing (OK, Cancel, its close box), not
// when the window system hides it on minimising.
void KeepDialogPlace(QWidget& dialog, Platform& host, std::string section);

}  // namespace navo
