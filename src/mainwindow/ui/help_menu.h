// The Help menu's pages.
#pragma once

#include <QString>

#include "core/platform.h"

namespace navo {

enum class HelpTopic { Contents, Index, HelpOnHelp };

// The program's help page in its own folder.
QString HelpPagePath();
// Opens the page at the topic, or says that help is not installed or that no browser
// could show it (naming the page). Returns whether the page was handed to the desktop's viewer.
bool ShowHelp(Platform& host, HelpTopic topic, const QString& pagePath = HelpPagePath());
// The same at the topic of a window's help context number (the anchor "context-" and the
// number: the CRT window's topic is 500).
bool ShowHelpContext(Platform& host, int context, const QString& pagePath = HelpPagePath());

}  // namespace navo
