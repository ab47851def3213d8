// Standard error as the program's one way to it (standard_streams.h): every line begins
// with the program's name, once, however its writers cut it into writes. Each case runs in
// a child process, whose standard error the stream then stays; it ends with 0 when the case
// held, else 1 with what it saw.
#include "core/host/standard_streams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

namespace navo {
namespace {

// The bytes `write` gives standard error once it names its lines "prog: ", as the file it
// leads to holds them; "" when the stream could not be made.
std::string Written(const std::function<void()>& write) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return "";
    ::dup2(::fileno(file), STDERR_FILENO);
    if (!WriteStandardErrorThroughHostCalls("prog")) return "";
    write();
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
}

TEST(StandardError, EveryLineBeginsWithTheProgramsName) {
    const struct {
        const char* What;
        std::function<void()> Write;
        const char* Holds;
    } cases[] = {
        {"a line", [] { std::fprintf(stderr, "loaded %s\n", "a.hex"); }, "prog: loaded a.hex\n"},
        {"a line in pieces, the name once",
         [] {
             std::fputs("saved ", stderr);
             std::fputs("a.", stderr);
             std::fputc('h', stderr);
             std::fputs("ex\n", stderr);
         },
         "prog: saved a.hex\n"},
        {"lines in one write, a message box's with its line breaks",
         [] { std::fputs("[Navo] The Printer Name specified does not exist.\n\"nosuch\"\n", stderr); },
         "prog: [Navo] The Printer Name specified does not exist.\nprog: \"nosuch\"\n"},
        {"an empty line, and a line that ends in the next write",
         [] {
             std::fputs("\nfirst", stderr);
             std::fputs("\nsecond\n", stderr);
         },
         "prog: \nprog: first\nprog: second\n"},
        {"std::cerr and std::clog, between the C library's writes",
         [] {
             std::cerr << "box: " << 3 << "\n";
             std::fputs("half ", stderr);
             std::clog << "a line\n";
             std::clog.flush();
         },
         "prog: box: 3\nprog: half a line\n"},
        {"standard output's failure, named once",
         [] {
             if (!std::freopen("/dev/full", "w", stdout) || !WriteStandardOutputThroughHostCalls()) return;
             std::fputs("the result\n", stdout);
             if (FinishStandardOutput("prog", 0) != 74) std::fputs("not 74\n", stderr);
         },
         "prog: standard output: No space left on device\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                const int own = ::dup(STDERR_FILENO);
                const std::string text = Written(c.Write);
                if (text == c.Holds) std::_Exit(0);
                ::dup2(own, STDERR_FILENO);
                std::fprintf(stderr, "wrote [%s]", text.c_str());
                std::_Exit(1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.What;
    }
}

}  // namespace
}  // namespace navo
