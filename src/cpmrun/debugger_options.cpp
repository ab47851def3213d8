// The debugger's options: a debug console driven by a script and breakpoints armed through
// the breakpoint editor's model. With --console-script the program is loaded under the
// call stub but not started; each line of the script, as it is read, is typed into the
// console key by key and Enter pressed; everything the console writes on its screen goes
// to standard output (in UTF-8). A command that starts the machine runs it until it stops
// (or for at most --max-instructions), and "status: " with the status text goes to
// standard error.

#include <cstdio>
#include <deque>
#include <istream>
#include <memory>
#include <string>

#include "core/run_loop.h"
#include "core/stop_status.h"
#include "core/host/input_opening.h"
#include "core/util/number_parse.h"
#include "core/util/text_filters.h"
#include "core/util/windows1252.h"
#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "debugger/breakpoint_editor.h"
#include "debugger/console_texts.h"
#include "debugger/debug_console.h"

namespace navo::cpmrun {

namespace {

// What the console asks of the program: go and reset as the front panel does them, file
// dialogs answered from --dialog-answer. Its go starts at the machine's go-to address.
class RunnerControl : public MachineControl {
public:
    explicit RunnerControl(Session& s) : s_(s) {}

    void GoExe(uint32_t address, uint8_t bank) override {
        s_.M.Run.Running = false;
        PositionMachine(s_.M, address, bank);
        Start();
    }
    void ResetExe() override {
        s_.M.Run.Running = false;
        s_.System.ResetCpuAndIo();
        Start();
    }
    std::string GetFileName(std::string_view, std::string_view, std::string_view, std::string_view) override {
        if (Answers.empty()) return "";  // a dialog without an answer is cancelled
        std::string answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void RefreshDisplay() override {}
    void Yield() override { s_.Host.Yield(); }
    std::vector<std::string> FormCaptions() override { return {s_.M.ProfileName + console_texts::kCaptionSuffix}; }

    std::deque<std::string> Answers;

private:
    // Runs, or in single-step mode only stands at PC.
    void Start() {
        Machine& m = s_.M;
        if (m.Run.SingleStep) {
            m.Panel->SetStatusText(std::string("Stopped @ ") + PCText(m));
            return;
        }
        m.Run.StepCounter = m.Run.StepCount;
        m.Run.Running = true;
        m.Panel->SetStatusText("Running");
    }

    Session& s_;
};

// The console's screen on standard output: every text it appends.
class ScreenToStdout : public RichText::Observer {
public:
    ScreenToStdout(const RichText& screen, StandardOutput& out) : screen_(screen), out_(out) {}
    void TextEdited(int position, std::string_view removed, std::string_view inserted, uint32_t) override {
        if (!inserted.empty() && position + static_cast<int>(inserted.size()) == screen_.Length())
            out_.Write(Windows1252ToUtf8(inserted));
    }

private:
    const RichText& screen_;
    StandardOutput& out_;
};

struct DebuggerRun {
    explicit DebuggerRun(Session& s) : Control(s) {}
    RunnerControl Control;
    std::string Script;
    std::unique_ptr<InputStreamBuffer> ScriptInput;  // opened before the guest's run
    std::vector<std::string> Breaks;
};

// The longest line of a console script, in bytes: far more than a command needs, and a file
// without line ends (/dev/zero) is refused as soon.
constexpr std::size_t kScriptLineLimit = 65536;

// Runs the machine after a command started it, then reports where it stopped.
void RunAfterCommand(Session& s) {
    Machine& m = s.M;
    if (!m.Run.Running) return;
    const CpmRunResult result = s.Runner.Run(s.MaxInstructions);
    if (result.End != CpmRunEnd::Stopped) {
        // Ended by the program or by the limit: stopped as the Stop button stops it.
        m.Run.Running = false;
        m.Panel->SetStatusText(std::string("Stopped @ ") + PCText(m));
    }
    s.Out.Flush();
    std::fprintf(stderr, "status: %s\n", s.Host.StatusText().c_str());
}

// Opens the script and loads the program, as the last step before the guest's run: a
// script or program that cannot be read refuses the run before anything is written.
bool OpenScript(Session& s, DebuggerRun& d) {
    // Opened without waiting: a pipe whose writer has not come yet does not hold the start.
    const OpenedInput opened = OpenForReading(d.Script, InputKinds::Stream);
    if (opened.Fd < 0) {
        std::fprintf(stderr, "%s\n", opened.Message.c_str());
        return s.Refuse(kExitNoInput);
    }
    d.ScriptInput = std::make_unique<InputStreamBuffer>(opened.Fd);
    return s.Program.empty() || LoadProgram(s);
}

// Types the script into the console line by line as it is read, so a script that never
// ends costs no memory: the guest's run.
bool RunScript(Session& s, DebuggerRun& d) {
    std::istream script(d.ScriptInput.get());
    DebugConsole console(s.M, s.System.Disasm, d.Control);
    ScreenToStdout out(console.Screen, s.Out);
    console.Screen.View = &out;
    console.Load();
    bool ok = true;
    std::string line;
    for (uint64_t number = 1; script.peek() != std::char_traits<char>::eof(); ++number) {
        if (!ReadTextLine(script, line, kScriptLineLimit)) {
            s.Out.Flush();
            std::fprintf(stderr, "%s: line %llu is longer than %zu bytes: the script ends there\n",
                         d.Script.c_str(), static_cast<unsigned long long>(number), kScriptLineLimit);
            ok = s.Refuse(kExitStopped);
            break;
        }
        console.TypeLine(Utf8ToWindows1252(line));
        RunAfterCommand(s);
        // A device or standard output that takes no more, or an end signal, ends the script
        // as it ends a run.
        if (s.Outcome.RunEnds()) break;
    }
    console.Screen.View = nullptr;  // standard output holds the screen's text and nothing else
    if (ok && script.bad()) {
        std::fprintf(stderr, "cannot read %s\n", d.Script.c_str());
        return s.Refuse(kExitNoInput);
    }
    return ok;
}

}  // namespace

void AddDebuggerOptions(OptionTable& table, Session& session) {
    DebuggerRun& d = session.Own<DebuggerRun>(session);
    table.Add({"--console-script", "FILE", InputFile(),
               "type each line of FILE into the debug console as it is read (the program is loaded, not started; "
               "a line of more than 65536 bytes ends the script: exit code 1)",
               [&d](Session& s, const std::vector<std::string>& a) {
                   if (!d.Script.empty()) return std::string("one console script");
                   d.Script = a[0];
                   s.RunGuest = false;
                   // The script opened after every other step that acts before the run; its
                   // lines typed as the guest's run.
                   s.AttachSteps.push_back([&d](Session& s) {
                       s.InitSteps.push_back([&d](Session& s) { return OpenScript(s, d); });
                       return true;
                   });
                   s.Drive = [&d](Session& s) { return RunScript(s, d); };
                   return std::string();
               }});
    table.Add({"--break", "ADDR", kNoFile,
               "arm the next of the four breakpoints at ADDR (hex), as the breakpoint editor does",
               [&d](Session& s, const std::vector<std::string>& a) {
                   if (!IsHexText(a[0], 4)) return std::string("1 to 4 hex digits");
                   if (d.Breaks.size() == 4) return std::string("at most four breakpoints");
                   d.Breaks.push_back(a[0]);
                   if (d.Breaks.size() == 1) {
                       s.InitSteps.push_back([&d](Session& s) {
                           BreakpointEditor editor(s.M);
                           editor.Load();
                           for (std::size_t row = 0; row < d.Breaks.size(); ++row) {
                               editor.SetText(BreakText::BreakPoint, static_cast<int>(row), d.Breaks[row]);
                               editor.SetChecked(BreakBox::BPE, static_cast<int>(row), true);
                           }
                           return true;
                       });
                   }
                   return std::string();
               }});
    table.Add({"--dialog-answer", "PATH", {FileRole::Answer},
               "answer the next file dialog with PATH (once they run out: cancelled)",
               [&d](Session&, const std::vector<std::string>& a) {
                   d.Control.Answers.push_back(a[0]);
                   return std::string();
               }});
}

}  // namespace navo::cpmrun
