// The per-user runtime folder (XDG_RUNTIME_DIR) that Qt asks for as its application starts.
// A login session gives one; a program started from ssh, cron or a root shell often has
// none, and Qt then prints "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to ..." on
// standard error, among a script's own messages, and falls back to /tmp/runtime-USER, a
// name another user can take first. Every program that makes a Qt application calls
// ProvideRuntimeFolder before it.
#pragma once

#include <string>
#include <string_view>

namespace navo {

// When XDG_RUNTIME_DIR is unset or empty, gives the process a runtime folder of the
// program's own and sets XDG_RUNTIME_DIR to it: "PROGRAM-runtime" in the user's cache folder
// ($XDG_CACHE_HOME, else $HOME/.cache), kept from run to run; when that cannot be had safely
// (no home, a cache folder another user owns, a link or another user's folder under that
// name), a fresh folder of a random name in the temporary folder ($TMPDIR, else /tmp),
// removed when the program ends. Either is the user's own, not a link, with mode 0700, as Qt
// demands of it. Returns the folder, or "" when XDG_RUNTIME_DIR was set already or no folder
// could be made (Qt then says so as before).
std::string ProvideRuntimeFolder(std::string_view program);

}  // namespace navo
