/*
 * Turns the command line into session state and prints the help from the same table. Options are
 * added first; Parse then walks the words once, left to right, giving each option its arguments
 * through Take and keeping a word that is no option as the program file. How many arguments an
 * option takes is read from its Arguments text, the one the help shows, so changing that text
 * changes the parsing. Files that options name are recorded in session.Files as the walk goes. The
 * first error ends the walk and is returned as text, with what earlier words stored left in the
 * session.
 */
#include "cpmrun/option_table.h"

#include <algorithm>
#include <sstream>

#include "cpmrun/session.h"

namespace navo::cpmrun {

// Counts the required words, stopping at the first that opens a bracket: "N FILE.pio" gives 2, "N
// [A B]" gives 1.
int ArgumentCount(const std::string& arguments) {
    std::istringstream words(arguments);
    int count = 0;
    for (std::string w; words >> w && w[0] != '[';) ++count;
    return count;
}

// Counts all words and takes off the required ones, so each word within the brackets counts: "N [A
// B]" gives 3 - 1 = 2.
int OptionalArgumentCount(const std::string& arguments) {
    std::istringstream words(arguments);
    int count = 0;
    for (std::string w; words >> w;) ++count;
    return count - ArgumentCount(arguments);
}

// Only the first '=' splits, so "a=b=c" gives "b=c". With no '=' find returns npos, which wraps to
// 0 when 1 is added, and the whole word comes back.
std::string PathAfterEquals(const std::string& word) { return word.substr(word.find('=') + 1); }

void OptionTable::Add(Option option) { options_.push_back(std::move(option)); }

// With two options of one name the first added wins. The pointer leads into options_ itself, so
// don't hold it across a later Add.
const Option* OptionTable::Find(const std::string& name) const {
    const auto it = std::find_if(options_.begin(), options_.end(), [&](const Option& o) { return o.Name == name; });
    return it == options_.end() ? nullptr : &*it;
}

std::string OptionTable::Parse(Session& session, const std::vector<std::string>& words) const {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-" is not an option and goes on to the program file branch. An option's
        // arguments don't come through here, as the index is moved past them below.
        if (word.size() > 1 && word[0] == '-') {
            const Option* option = Find(word);
            if (option == nullptr) return "unknown option " + word;
            std::size_t count = static_cast<std::size_t>(ArgumentCount(option->Arguments));
            // The subtraction is the number of words left after this one and can't wrap, as i is
            // below the size. Required arguments are taken whatever they look like, even with a
            // leading '-'.
            if (words.size() - i - 1 < count) return word + " needs " + option->Arguments;
            const std::size_t optional = static_cast<std::size_t>(OptionalArgumentCount(option->Arguments));
            // Optional words are taken all together or not at all: enough must be left and each
            // must pass OptionalWord. For "N [A B]" count goes from 1 to 3, or stays 1 and the
            // following words are read as options or the program file.
            if (optional > 0 && option->OptionalWord && words.size() - i - 1 >= count + optional &&
                std::all_of(words.begin() + static_cast<std::ptrdiff_t>(i + 1 + count),
                            words.begin() + static_cast<std::ptrdiff_t>(i + 1 + count + optional),
                            option->OptionalWord))
                count += optional;
            const std::vector<std::string> args(words.begin() + i + 1, words.begin() + i + 1 + count);
            // Leaves i on the last argument, and the loop's own step moves past it: an option at 0
            // with two arguments sets i to 2, and the next word read is 3.
            i += count;
            // Take runs before the file is recorded, so an option that refuses its arguments adds
            // nothing to session.Files.
            const std::string error = option->Take(session, args);
            if (!error.empty()) return word + ": " + error;
            const FileArgument& file = option->File;
            // The index test skips a file named by an optional argument that was not given. The
            // fixed Role is tested even where RoleOf picks the final one, so such an option still
            // needs a Role other than None.
            if (file.Role != FileRole::None && file.Index < args.size()) {
                // PathOf cuts the path out of an argument that holds more than a path; an empty
                // result means there is no file to record.
                const std::string path = file.PathOf != nullptr ? file.PathOf(args[file.Index]) : args[file.Index];
                std::string named = word;
                for (const std::string& a : args) named += " " + a;
                const FileRole role = file.RoleOf != nullptr ? file.RoleOf(args[file.Index]) : file.Role;
                if (!path.empty()) session.Files.Add(role, named, path, *file.Endings);
            }
        } else if (session.Program.empty()) {
            // An empty Program is the sign that none was given yet, so a second plain word falls
            // to the refusal below.
            session.Program = word;
            session.Files.Add(FileRole::Input, "the program file " + word, word);
        } else {
            return "more than one program file: " + word;
        }
    }
    return {};
}

// Options are listed in the order they were added.
std::string OptionTable::HelpText() const {
    std::ostringstream text;
    text << "usage: navo-cpmrun [OPTION]... [FILE.COM]\n"
            "Runs a CP/M program headless through the machine's run loop; options act in the\n"
            "order given after machine initialisation unless their line says otherwise.\n"
            "The full rules (input, endings, signals, the file check, exit codes): docs/navo-cpmrun.md\n";
    std::size_t width = 0;
    // The 1 stands for the space between name and arguments and is counted even without arguments,
    // so no head is longer than width and the padding below can't go negative.
    for (const Option& o : options_) width = std::max(width, o.Name.size() + 1 + o.Arguments.size());
    for (const Option& o : options_) {
        std::string head = o.Name;
        if (!o.Arguments.empty()) head += " " + o.Arguments;
        // Pads each head to width plus two: with width 20, a head of 12 gets 10 spaces, and each
        // help text starts in the same column.
        text << "  " << head << std::string(width - head.size() + 2, ' ') << o.Help << "\n";
    }
    text << "Each device number takes one device option (--crt, --tty, --printer, --serial, --spool,\n"
            "--net, --console-device); a second one is refused (exit code 64). --crt N or --tty N\n"
            "given again selects the same console; --main-listen is given once at most.\n"
            "An output that can take no more while the guest runs (standard output, whose reader\n"
            "may go: SIGPIPE is ignored; a spool or upload file that cannot be written; a serial\n"
            "port closed by an error) ends the run at once, through its end steps (exit code 74).\n"
            "Before anything is read or written, an output that is the same file as an input or as\n"
            "another output (links followed) refuses the run (exit code 64), and so does an output\n"
            "whose folder does not exist (74); a pipe or a device is the same file as nothing.\n"
            "The first option that fails (a file not loaded, refused or not written), or a program\n"
            "that does not load, ends the run there with its code: no later option acts, the program\n"
            "does not run, and no file is written: what the options before it wrote, the upload and\n"
            "spool files and the files of the end steps stay as they were, and what they printed to\n"
            "standard output (--dump, --list, a --save into /dev/stdout) is dropped: it is written\n"
            "once every step before the guest has succeeded (--no-run too). A read of the download\n"
            "file or of standard input that fails ends the run at once (exit code 66).\n"
            "The program file is loaded at 0100h with page zero's jump (0000h-0007h) and the BDOS\n"
            "stub (FE00h-FE02h), over what the options loaded; any other byte stays as they left it.\n"
            "A byte of those on a write-protected page (--rom, a .rwe file) refuses the run (exit\n"
            "code 1). Under the stub, a write to port FFh ends the program and one to FEh makes the\n"
            "BDOS call; under --boot both ports are the machine's. The upload and spool files are\n"
            "opened as the guest starts, all of them before any is emptied; one in use by another\n"
            "drive or program refuses the run (exit code 74).\n"
            "Standard input is polled while the guest waits for a key: its other devices and the\n"
            "instruction limit go on (each turn of an input wait counts). A key typed on a terminal\n"
            "is there at the guest's next look at the console. From a pipe or file, the next byte\n"
            "goes to a guest that waits: at a look once it has gone on looking with no work between\n"
            "(no output that reaches a device or moves the screen, no byte taken) for 250,000\n"
            "T-states from its first look after its last work, never at that first look (a break\n"
            "check, as the BDOS's before each character it prints): a listing, a copy or a program\n"
            "that prints and ends does not take the next command. A silent job that checks for a\n"
            "key again and again may (pause the pipe), and a screen that keeps moving never gets\n"
            "one (run on a terminal). While the console's receive interrupt is on, the byte\n"
            "goes into the device without a look, as a key typed into navo's window does: from a\n"
            "pipe only while the guest halts or turns in a loop that changes nothing.\n"
            "A guest that waits on devices none of which can get a byte (standard input at its end,\n"
            "a --tty or --crt console without --window, a generic device) ends the run (exit code 0,\n"
            "with a line) once it loops without change with no timer counting and no interrupt to\n"
            "take (an input wait that holds its instruction takes none); a HALT, or a loop whose\n"
            "registers and memory come back, that no interrupt can move on ends it with 4, or as\n"
            "such a wait where it waits for a device's receive interrupt.\n"
            "Nothing ends a run by time: a guest that keeps a clock or a count while it waits runs\n"
            "on (use --max-instructions). The limit does not reach the host's own write into a pipe\n"
            "whose reader never reads (standard output, a spool or upload FIFO): that waits as any\n"
            "program's write does, until a signal (timeout) ends it.\n"
            "On a terminal, keys reach the guest as typed, without the terminal's echo (the guest\n"
            "echoes); Ctrl-C ends the run. The terminal's mode comes back on every way out. Only\n"
            "a run in the terminal's foreground reads it: one in the background (&, timeout)\n"
            "leaves it alone and runs to its end, its limit or its signal.\n"
            "SIGINT, SIGTERM or SIGHUP end the run as a stop: the end steps still write their files\n"
            "and drain the serial ports. From the first one on, an output that waits for a reader\n"
            "that stopped reading (a pipe, standard output too) takes what fits at once and loses\n"
            "the rest (exit code 74), and a --paste or --console-script pipe that sends nothing\n"
            "ends there. More SIGTERM, SIGHUP and SIGINT from programs (kill, timeout -s INT)\n"
            "change nothing; only Ctrl-C typed again at the terminal ends the program at once\n"
            "(exit code 130), without the end steps. One ignored when the program started stays\n"
            "ignored. The print command (lp) runs in a process group of its own, which no signal\n"
            "to the program's group reaches; Ctrl-C typed again ends it with the program.\n"
            "Exit codes:\n";
    for (const ExitCodeText& e : kExitCodeTexts) {
        const std::string code = std::to_string(e.Code) + e.Suffix;
        // One-character codes get three spaces and longer ones two, so "4" and "64" both fill four
        // columns and their meanings line up.
        text << "  " << code << std::string(code.size() < 2 ? 3 : 2, ' ') << e.Meaning << "\n";
    }
    return text.str();
}

}  // namespace navo::cpmrun
