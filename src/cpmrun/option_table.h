#pragma once
// navo-cpmrun's command line as a table: each option with the arguments it takes, its help
// line and what it does. Every subsystem adds its options from its own file, so the help
// text and the parser never drift apart.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/util/file_endings.h"
#include "cpmrun/run_files.h"

namespace navo::cpmrun {

struct Session;

// The file an option's argument names, if any: every table entry states it, so that every
// file the command line names is checked against the others before the run (RunFiles).
struct FileArgument {
    FileRole Role = FileRole::None;
    std::size_t Index = 0;  // the argument that names it
    // The path within that argument where it is not the whole word ("A=disk.dsk,ro" gives
    // "disk.dsk"); empty when this argument names no file ("3=printer:NAME"). Null: the
    // whole word. Called only on arguments the option took.
    std::string (*PathOf)(const std::string& word) = nullptr;
    // The role where the word decides it ("A=disk.dsk,ro" reads, "A=disk.dsk" writes too);
    // null: Role.
    FileRole (*RoleOf)(const std::string& word) = nullptr;
    // An output's endings, as its writer takes them; checked with its folder before the run.
    const FileEndings* Endings = &kAnyEnding;
};
inline constexpr FileArgument kNoFile{};
constexpr FileArgument InputFile(std::size_t index = 0, std::string (*pathOf)(const std::string&) = nullptr) {
    return {FileRole::Input, index, pathOf};
}
// Every output names the endings its writer takes (kAnyEnding for a file of any name), so
// that no output of the table is refused for its name only after the run.
constexpr FileArgument OutputFile(const FileEndings& endings, std::size_t index = 0,
                                  std::string (*pathOf)(const std::string&) = nullptr) {
    return {FileRole::Output, index, pathOf, nullptr, &endings};
}
// "N=PATH": the part after the first "=".
std::string PathAfterEquals(const std::string& word);

struct Option {
    std::string Name;       // "--drive"
    std::string Arguments;  // as the help shows them ("X=IMAGE[,ro]"); one word per argument
    FileArgument File;      // kNoFile, InputFile(...) or OutputFile(...)
    std::string Help;       // one line
    // Takes the option's arguments while the command line is read; returns an error text,
    // empty when they are accepted. Most options record a step on the session here.
    std::function<std::string(Session&, const std::vector<std::string>&)> Take;
    // Arguments from the first word in brackets on are optional, taken together when every
    // one of the next words passes this test ("--save FILE [START END]").
    std::function<bool(const std::string&)> OptionalWord = nullptr;
};

class OptionTable {
public:
    void Add(Option option);
    const std::vector<Option>& Options() const { return options_; }

    // Reads the words after the program name: options, and at most one program file, each
    // file named recorded in the session's RunFiles. Returns an error text, empty on
    // success.
    std::string Parse(Session& session, const std::vector<std::string>& words) const;
    // The usage line and one line per option.
    std::string HelpText() const;

private:
    const Option* Find(const std::string& name) const;
    std::vector<Option> options_;
};

// How many words an option's argument text asks for: one per blank-separated word before
// the first that starts with "[", and how many it may take after them.
int ArgumentCount(const std::string& arguments);
int OptionalArgumentCount(const std::string& arguments);

}  // namespace navo::cpmrun
