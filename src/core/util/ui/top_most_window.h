// The one window of the program kept above all other windows.
#pragma once

#include <QPointer>
#include <QWidget>

namespace navo {

// Makes this window the one top-most window of the program, releasing the previous one
// (null releases it only). Set before the window is shown: changing the flag of a shown
// window hides it and shows it again, which would end a modal dialog's run.
void SetTopMost(QWidget* window);

// The parent for a dialog about to open: while the top-most window is shown, that window
// unless `owner` is it or one of its dialogs already, so that the dialog opens above it
// (a window system keeps a dialog above its parent); else `owner`.
QWidget* DialogOwner(QWidget* owner);

}  // namespace navo
