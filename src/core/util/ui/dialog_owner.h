// Which window a dialog the program opens by itself (a message, a question, a file to
// choose) belongs to: one record for every such dialog, so that a dialog opened while the
// window system has not yet given the activation back, after another dialog closed, still
// opens over the window the user was in.
#pragma once

class QWidget;

namespace navo {

// Follows the program's windows as the window system activates them, from now on (once
// the application object exists; a second call does nothing). The program calls it at its
// start; OwnerOfNextDialog calls it too.
void FollowActiveWindows();

// The parent for such a dialog about to open (DialogOwner of it): the active window; where
// none is (a dialog closed a moment ago, a question asked again after a wrong answer), the
// window activated last that is still shown, which is the one the closed dialog belonged
// to; no window where none of them is.
QWidget* OwnerOfNextDialog();

}  // namespace navo
