#pragma once
// The public CPU test programs (zexdoc.com, prelim.com, 8080pre.com, tst8080.com), which
// the repository does not keep. A test looks for them when it runs: in the folder the
// environment variable NAVO_TESTDATA_DIR names, else in the one the build was configured
// with (NAVO_TESTDATA_DEFAULT). A test whose program is missing is skipped with one line
// that names the file and the variable; where NAVO_REQUIRE_TESTDATA=1 (CI) it fails.
//
//   TEST(Exerciser, Zexdoc) {
//       NAVO_NEEDS_TEST_PROGRAM("zexdoc.com");
//       ... TestProgramPath("zexdoc.com") ...

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace navo::testing {

inline std::string TestProgramFolder() {
    const char* folder = std::getenv("NAVO_TESTDATA_DIR");
    return folder != nullptr && *folder != '\0' ? folder : NAVO_TESTDATA_DEFAULT;
}

inline std::string TestProgramPath(const std::string& name) { return TestProgramFolder() + "/" + name; }

// Empty when the program is there; else the line that says what is missing and how to
// supply it.
inline std::string MissingTestProgram(const std::string& name) {
    std::error_code error;
    if (std::filesystem::is_regular_file(TestProgramPath(name), error)) return "";
    return name + " is not in " + TestProgramFolder() +
           ": set NAVO_TESTDATA_DIR to the folder of the public CPU test programs (README, \"The CPU "
           "exercisers\")";
}

inline bool TestProgramsRequired() {
    const char* required = std::getenv("NAVO_REQUIRE_TESTDATA");
    return required != nullptr && std::string(required) == "1";
}

}  // namespace navo::testing

// Ends the test when the program is missing: skipped, or failed where it is required.
#define NAVO_NEEDS_TEST_PROGRAM(name)                                                    \
    do {                                                                                 \
        const std::string navo_missing_ = ::navo::testing::MissingTestProgram(name);    \
        if (!navo_missing_.empty()) {                                                    \
            if (::navo::testing::TestProgramsRequired()) FAIL() << navo_missing_;        \
            GTEST_SKIP() << navo_missing_;                                               \
        }                                                                                \
    } while (false)
