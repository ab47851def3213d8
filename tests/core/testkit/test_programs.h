#pragma once
// The public test programs (zexdoc.com, prelim.com, 8080pre.com, tst8080.com, and CP/M's own
// programs under cpm22/), which the repository does not keep. A test looks for them when it
// runs: in the folder the environment variable NAVO_TESTDATA_DIR names, else in the one the
// build was configured with (NAVO_TESTDATA_DEFAULT). A test whose programs are not all there
// is skipped with one line that names every missing file and the variable; where
// NAVO_REQUIRE_TESTDATA=1 (CI) it fails.
//
//   TEST(Exerciser, Zexdoc) {
//       NAVO_NEEDS_TEST_PROGRAMS({"zexdoc.com"});
//       ... TestProgramPath("zexdoc.com") ...

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace navo::testing {

inline std::string TestProgramFolder() {
    const char* folder = std::getenv("NAVO_TESTDATA_DIR");
    return folder != nullptr && *folder != '\0' ? folder : NAVO_TESTDATA_DEFAULT;
}

inline std::string TestProgramPath(const std::string& name) { return TestProgramFolder() + "/" + name; }

// Empty when every program is there; else the line that names those missing and says how
// to supply them.
inline std::string MissingTestPrograms(const std::vector<std::string>& names) {
    std::vector<std::string> missing;
    for (const std::string& name : names) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(TestProgramPath(name), error)) missing.push_back(name);
    }
    if (missing.empty()) return "";
    std::string line;
    for (std::size_t i = 0; i < missing.size(); ++i)
        line += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
    return line + (missing.size() == 1 ? " is" : " are") + " not in " + TestProgramFolder() +
           ": set NAVO_TESTDATA_DIR to the folder of the public test programs (README, \"The CPU exercisers\")";
}

inline bool TestProgramsRequired() {
    const char* required = std::getenv("NAVO_REQUIRE_TESTDATA");
    return required != nullptr && std::string(required) == "1";
}

}  // namespace navo::testing

// Ends the test when a program is missing: skipped, or failed where they are required.
#define NAVO_NEEDS_TEST_PROGRAMS(...)                                                          \
    do {                                                                                       \
        const std::string navo_missing_ = ::navo::testing::MissingTestPrograms(__VA_ARGS__);  \
        if (!navo_missing_.empty()) {                                                          \
            if (::navo::testing::TestProgramsRequired()) FAIL() << navo_missing_;              \
            GTEST_SKIP() << navo_missing_;                                                     \
        }                                                                                      \
    } while (false)
