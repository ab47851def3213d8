// The terminal options: a CRT or TTY console on a device number, served by the real
// console model (headless, without default files) or, with --window, by its real window;
// definition files read before the run and written after it; a paste before the run; and
// the screen, page and attributes written out after it.

#include <QApplication>
#include <QFileDialog>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <unistd.h>

#include "core/file_kinds.h"
#include "core/host/binary_io.h"
#include "core/host/input_opening.h"
#include "core/util/number_format.h"
#include "core/util/ui/end_without_questions.h"
#include "core/util/ui/qt_program.h"
#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "terminals/crt_console.h"
#include "terminals/crt_definition_files.h"
#include "terminals/tty_console.h"
#include "terminals/ui/crt_dialogs.h"
#include "terminals/ui/crt_window.h"
#include "terminals/ui/tty_window.h"

namespace navo::cpmrun {

namespace {

// The largest paste: far more than a guest reads by hand, and a file that never ends
// (/dev/zero) is refused as soon.
constexpr std::size_t kMaxPaste = 16u << 20;

// The file chooser and help of a windowed run.
class RunServices : public ConsoleWindowServices {
public:
    // An openSave other than "save" opens the chooser for an existing file, and the third argument
    // is ignored. A cancelled dialog gives a null QString, so the caller gets an empty string.
    std::string GetFileName(std::string_view suggested, std::string_view openSave, std::string_view) override {
        const QString start = QString::fromStdString(std::string(suggested));
        const QString path = openSave == "save" ? QFileDialog::getSaveFileName(nullptr, QString(), start)
                                                : QFileDialog::getOpenFileName(nullptr, QString(), start);
        return path.toStdString();
    }
    void ShowHelp(int) override {}
};

// What the terminal options of one run hold.
struct Terminals {
    // The order of these members matters, because they are destroyed in reverse. Windows go first,
    // while the consoles and Services they were given by reference still exist; then EndNotice
    // before the End it was made with, and both before App, since widgets must not outlive the
    // application. Stores comes first of all because each CrtConsole is built on it. Keep a new
    // member below whatever it refers to.
    CrtConsoleStores Stores;
    std::map<int, std::unique_ptr<CrtConsole>> Crts;
    std::map<int, std::unique_ptr<TtyConsole>> Ttys;
    int CurrentDevice = -1;  // the console the options after --crt or --tty act on
    int CurrentType = 0;
    // Set while the options are read and looked at only in the attach steps, so --window works
    // before or after the --crt and --tty it applies to.
    bool Window = false;
    std::unique_ptr<QtProgram<>> App;
    // An end signal dismisses the dialogs and boxes that wait for the user, also those that
    // open later: the run's loop, which notes the signal, then ends the run.
    std::unique_ptr<EndWithoutQuestions> End;
    std::unique_ptr<QSocketNotifier> EndNotice;
    RunServices Services;
    std::vector<std::unique_ptr<QWidget>> Windows;

    // Looks the device up with find, as operator[] would add an empty slot for a device that has
    // no CRT. Null means that no --crt made one.
    CrtConsole* Crt(int device) {
        auto it = Crts.find(device);
        return it == Crts.end() ? nullptr : it->second.get();
    }
    TtyConsole* Tty(int device) {
        auto it = Ttys.find(device);
        return it == Ttys.end() ? nullptr : it->second.get();
    }
};

// The CRT definition files, by their endings in any case.
constexpr FileEndings kCrtDefinitionEndings = KindEndings({"TAB", "KBD", "FKY"});

// The kind of a CRT definition file, by its name's ending.
enum class CrtFile { None, Abilities, Keyboard, FunctionKeys };
CrtFile CrtFileOf(const std::string& path) {
    if (KindEndings({"TAB"}).Accepts(path)) return CrtFile::Abilities;
    if (KindEndings({"KBD"}).Accepts(path)) return CrtFile::Keyboard;
    if (KindEndings({"FKY"}).Accepts(path)) return CrtFile::FunctionKeys;
    return CrtFile::None;
}

// Returns what an end step returns: true when the file was written, otherwise the result of Refuse
// after the reason has gone to standard error. The bytes are passed with their length, so zero
// bytes in a page or screen are written too.
bool WriteOut(Session& s, const std::string& path, const std::string& bytes) {
    std::string error;
    if (WriteFileReplacing(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error))
        return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return s.Refuse(kExitOutputFailed);
}

// One console option: `device` from the command line, served by a model made now.
std::string TakeConsole(Session& s, Terminals& t, const std::string& word, int type) {
    uint64_t device = 0;
    // The text returned here and below is the objection to the option, and an empty string accepts
    // it. With 16 devices the largest number taken is 15, so "--crt 16" is turned down before the
    // narrowing to int.
    if (!ParseUnsigned(word, kDeviceCount - 1, device)) return "a device number 0 to 15";
    const int n = static_cast<int>(device);
    if (std::string e = ClaimDevice(s, n, type == ConsoleCRT ? "--crt" : "--tty", true); !e.empty()) return e;
    ConsoleDevice* console = nullptr;
    if (type == ConsoleCRT) {
        // The model is made while the options are read, so the init steps of later options find it
        // in the map. The map owns it through a unique_ptr, so the plain pointer kept for the
        // attach step stays good when other devices are added.
        auto& slot = t.Crts[n];
        if (!slot) slot = std::make_unique<CrtConsole>(s.M, s.Io.Devices, t.Stores, n, "");
        console = slot.get();
    } else {
        auto& slot = t.Ttys[n];
        if (!slot) slot = std::make_unique<TtyConsole>(s.M, s.Io.Devices, n);
        console = slot.get();
    }
    t.CurrentDevice = n;
    t.CurrentType = type;
    // Attaching is put off until the whole command line has been read, since only then is t.Window
    // settled. The model is served in both cases; with a window, the device is also marked as
    // typed into and a window is built around that same model, so a paste or a loaded definition
    // file acts on what the window shows.
    s.AttachSteps.push_back([&t, n, type, console](Session& s) {
        s.Consoles.Serve(type, n, console);
        s.Io.Devices.ConsoleTypes[n] = type;
        if (!t.Window) return true;
        s.TypedInto[static_cast<std::size_t>(n)] = true;
        if (type == ConsoleCRT) {
            t.Windows.push_back(
                std::make_unique<CrtWindow>(*t.Crt(n), s.Host, t.Services, StandardCrtDialogs(s.Host, t.Services)));
        } else {
            t.Windows.push_back(std::make_unique<TtyWindow>(*t.Tty(n), s.Host));
        }
        return true;
    });
    return {};
}

// A variable that is set but empty counts as not set. QT_QPA_PLATFORM is accepted in place of a
// display because Qt can run on platforms that need none, such as "offscreen".
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v != nullptr && *v != '\0') return true;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr && *platform != '\0';
}

// "columns=C lines=L cursor=X,Y" of a dump.
void ReportShape(int columns, int lines, int x, int y) {
    std::fprintf(stderr, "columns=%d lines=%d cursor=%d,%d\n", columns, lines, x, y);
}

}  // namespace

// Each option's handler runs as the command line is read: it checks its argument, returns an
// objection or an empty string, and queues the real work on the session. InitSteps load and paste
// before the run, AttachSteps connect the consoles and windows, and EndSteps save and dump after
// it. The steps hold a reference to the Terminals object, which the session owns, so it must live
// until the last of them has run.
void AddTerminalOptions(OptionTable& table, Session& session) {
    Terminals& t = session.Own<Terminals>();
    auto needConsole = [&t](const char* what) {
        return t.CurrentDevice < 0 ? std::string(what) + " needs --crt N or --tty N before it" : std::string();
    };
    // Looks at the latest console only: after "--crt 1 --tty 2" the current type is TTY, so
    // --crt-load is refused although device 1 is a CRT. Repeating an option for an earlier console
    // means placing it right after that console's own option.
    auto needCrt = [&t](const char* what) {
        return t.CurrentType != ConsoleCRT ? std::string(what) + " needs --crt N before it" : std::string();
    };

    table.Add({"--crt", "N", kNoFile,
               "device N is a CRT console (ANSI or table-driven); the options after it act on it",
               [&t](Session& s, const std::vector<std::string>& a) { return TakeConsole(s, t, a[0], ConsoleCRT); }});
    table.Add({"--tty", "N", kNoFile, "device N is a TTY console; the options after it act on it",
               [&t](Session& s, const std::vector<std::string>& a) { return TakeConsole(s, t, a[0], ConsoleTTY); }});

    table.Add({"--crt-load", "FILE", InputFile(), "read a CRT definition file (.tab, .kbd or .fky) before the run",
               [&t, needCrt](Session& s, const std::vector<std::string>& a) {
                   if (std::string e = needCrt("--crt-load"); !e.empty()) return e;
                   const std::string path = a[0];
                   const CrtFile kind = CrtFileOf(path);
                   if (kind == CrtFile::None) return std::string("a .tab, .kbd or .fky file");
                   // Copied now, because CurrentDevice moves on with each --crt or --tty while the
                   // step runs much later. In "--crt 1 --crt-load a.tab --crt 2" the step still
                   // loads into device 1; reading t.CurrentDevice inside the step would load into
                   // device 2.
                   const int n = t.CurrentDevice;
                   s.InitSteps.push_back([&t, n, path, kind](Session& s) {
                       // Missing or no regular file: refused here with the reason, as input not there.
                       const OpenedInput in = OpenForReading(path, InputKinds::Regular);
                       if (in.Fd < 0) {
                           std::fprintf(stderr, "%s\n", in.Message.c_str());
                           return s.Refuse(kExitNoInput);
                       }
                       ::close(in.Fd);
                       // The pointer cannot be null here: needCrt passed only after TakeConsole
                       // had put a model in Crts under this number, and nothing removes one.
                       CrtConsole& crt = *t.Crt(n);
                       CrtDefinition& d = crt.Definition();
                       bool taken = false;
                       if (kind == CrtFile::Abilities) {
                           taken = crt.LoadAbilitiesFile(path);
                           // The file's name is noted in the definition only after a successful
                           // load, here and for the two other kinds.
                           if (taken) d.LastTabFile = path;
                       } else if (kind == CrtFile::Keyboard) {
                           taken = LoadKeyboardDefinitions(s.Host, path, d);
                           if (taken) d.LastKbdFile = path;
                       } else {
                           taken = LoadFunctionKeyDefinitions(s.Host, path, d);
                           if (taken) d.LastFkyFile = path;
                       }
                       return taken;
                   });
                   return std::string();
               }});
    table.Add({"--crt-save", "FILE", OutputFile(kCrtDefinitionEndings),
               "write a CRT definition file (.tab, .kbd or .fky) after the run",
               [&t, needCrt](Session& s, const std::vector<std::string>& a) {
                   if (std::string e = needCrt("--crt-save"); !e.empty()) return e;
                   // The ending is checked with the other outputs before the run.
                   const std::string path = a[0];
                   const CrtFile kind = CrtFileOf(path);
                   const int n = t.CurrentDevice;
                   s.EndSteps.push_back([&t, n, path, kind](Session& s) {
                       const CrtDefinition& d = t.Crt(n)->Definition();
                       // The last branch takes every kind that is neither abilities nor keyboard,
                       // CrtFile::None included. It therefore depends on the endings given to
                       // OutputFile above; a new ending there needs its own branch here.
                       const bool saved = kind == CrtFile::Abilities  ? SaveTerminalAbilities(s.Host, path, d)
                                          : kind == CrtFile::Keyboard ? SaveKeyboardDefinitions(s.Host, path, d)
                                                                      : SaveFunctionKeyDefinitions(s.Host, path, d);
                       return saved || s.Refuse(kExitOutputFailed);
                   });
                   return std::string();
               }});
    table.Add({"--paste", "FILE", InputFile(),
               "\"Paste as Input\" of the file's bytes (character codes, at most 16 MiB) before the run",
               [&t, needConsole](Session& s, const std::vector<std::string>& a) {
                   if (std::string e = needConsole("--paste"); !e.empty()) return e;
                   const std::string path = a[0];
                   const int n = t.CurrentDevice, type = t.CurrentType;
                   s.InitSteps.push_back([&t, n, type, path](Session& s) {
                       std::vector<uint8_t> bytes;
                       std::string error;
                       // Asks for one byte more than the limit, so that a file that is too long
                       // can be told from one that just fits. The limit is 16 << 20 = 16777216
                       // bytes: a file of exactly that size is pasted, while a longer one comes
                       // back as 16777217 bytes and is refused below, without reading the rest of
                       // it.
                       if (!ReadFileStart(path, kMaxPaste + 1, bytes, error, InputKinds::Stream)) {
                           std::fprintf(stderr, "%s\n", error.c_str());
                           return s.Refuse(kExitNoInput);
                       }
                       if (bytes.size() > kMaxPaste) {
                           std::fprintf(stderr, "--paste %s: more than %zu bytes, too large to paste\n",
                                        path.c_str(), kMaxPaste);
                           return false;
                       }
                       // Built from the iterator range, so a zero byte in the file is pasted like
                       // any other and does not end the text.
                       const std::string text(bytes.begin(), bytes.end());
                       if (type == ConsoleCRT) {
                           t.Crt(n)->PasteAsInput(text);
                       } else {
                           t.Tty(n)->PasteAsInput(text);
                       }
                       return true;
                   });
                   return std::string();
               }});
    table.Add({"--screen-dump", "FILE", OutputFile(kAnyEnding),
               "after the run write the CRT's Copy Screen text or the TTY page as character codes; "
               "columns=C lines=L cursor=X,Y on standard error",
               [&t, needConsole](Session& s, const std::vector<std::string>& a) {
                   if (std::string e = needConsole("--screen-dump"); !e.empty()) return e;
                   const std::string path = a[0];
                   const int n = t.CurrentDevice, type = t.CurrentType;
                   s.EndSteps.push_back([&t, n, type, path](Session& s) {
                       if (type == ConsoleCRT) {
                           const CrtConsole& crt = *t.Crt(n);
                           const CrtScreen& sc = crt.Screen();
                           // The screen gives its last indexes, counted from 0, so a last column
                           // of 79 is reported as columns=80. The cursor is reported as it stands,
                           // also from 0.
                           ReportShape(sc.LastColumn() + 1, sc.LastLine() + 1, sc.CursorColumn, sc.CursorLine);
                           return WriteOut(s, path, crt.CopyScreenText());
                       }
                       const TtyConsole& tty = *t.Tty(n);
                       const std::string& page = tty.Page().Text();
                       int lines = 1;
                       for (std::size_t i = 0; i + 1 < page.size(); ++i) lines += page[i] == '\r' && page[i + 1] == '\n';
                       ReportShape(tty.LineLength, lines, tty.Column, lines - 1);
                       return WriteOut(s, path, page);
                   });
                   return std::string();
               }});
    table.Add({"--attr-dump", "FILE", OutputFile(kAnyEnding),
               "after the run write the CRT's cell attributes, 4 hex digits a cell, a line per screen line",
               [&t, needCrt](Session& s, const std::vector<std::string>& a) {
                   if (std::string e = needCrt("--attr-dump"); !e.empty()) return e;
                   const std::string path = a[0];
                   const int n = t.CurrentDevice;
                   s.EndSteps.push_back([&t, n, path](Session& s) {
                       const CrtScreen& sc = t.Crt(n)->Screen();
                       std::string text;
                       for (int l = 0; l <= sc.LastLine(); ++l) {
                           for (int c = 0; c <= sc.LastColumn(); ++c) {
                               if (c > 0) text.push_back(' ');
                               // The mask keeps the low 16 bits, which fit the four digits
                               // promised for a cell. With single spaces between cells and a
                               // newline at the end, a line of 80 cells takes 80 * 4 + 79 + 1 =
                               // 400 characters.
                               text += HexWord(static_cast<int32_t>(sc.Cell(c, l).Attribute & 0xFFFF));
                           }
                           text.push_back('\n');
                       }
                       return WriteOut(s, path, text);
                   });
                   return std::string();
               }});
    table.Add({"--window", "", kNoFile, "the consoles' real windows serve them (needs a display), to be typed into",
               [&t](Session& s, const std::vector<std::string>&) {
                   if (!HasDisplay()) return std::string("--window needs a display (DISPLAY is not set)");
                   // A second --window changes nothing, as another pass would queue a second
                   // application.
                   if (t.Window) return std::string();
                   t.Window = true;
                   // Before the consoles' attach steps: the application first.
                   s.AttachSteps.insert(s.AttachSteps.begin(), [&t](Session& s) {
                       // Static because QApplication keeps using argc and argv for as long as it
                       // lives, well after this step has returned. The name is a char array since
                       // argv needs pointers to writable characters.
                       static int argc = 1;
                       static char name[] = "navo-cpmrun";
                       static char* argv[] = {name, nullptr};
                       t.App = std::make_unique<QtProgram<>>("navo-cpmrun", argc, argv);
                       t.End = std::make_unique<EndWithoutQuestions>();
                       t.EndNotice = WatchEndSignals(*t.End, [] {});
                       // No Qt event loop of its own runs beside the guest: events are handled on
                       // the run's thread at its yields, which is when the windows repaint and
                       // receive keys.
                       s.Runner.SetYieldHook([] { QCoreApplication::processEvents(); });
                       return true;
                   });
                   // The windows go before the application.
                   s.EndSteps.push_back([&t](Session&) {
                       // Handles what is still queued after the last yield, such as repaints. End
                       // steps are queued in command line order, so a dump named before --window
                       // is queued ahead of this.
                       QCoreApplication::processEvents();
                       return true;
                   });
                   return std::string();
               }});
}

}  // namespace navo::cpmrun
