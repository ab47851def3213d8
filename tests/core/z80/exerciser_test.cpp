// The public Z80 test programs, run as CP/M programs through the real run loop. The
// exerciser checks every instruction group against the CRC of a real Z80; two groups
// differ by design: the executor's own DAA (daa,cpl,scf,ccf) and the index-prefixed
// register loads that have no index form (ld bcdexya,bcdexya), which do nothing here.
// The programs are not part of the repository (testkit/test_programs.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/host/binary_io.h"
#include "cpmrun/cpm_runner.h"
#include "testkit/test_programs.h"

namespace navo::testing {
namespace {

struct ProgramRun {
    std::string Output;
    CpmRunResult Result;
};

ProgramRun RunProgram(const std::string& name, uint64_t maxInstructions) {
    ProgramRun run;
    std::vector<uint8_t> program;
    std::string error;
    const std::string path = TestProgramPath(name);
    if (!ReadWholeFile(path, program, error)) {
        ADD_FAILURE() << error;
        return run;
    }
    CpmRunner runner([&run](char ch) { run.Output += ch; });
    if (!runner.Load(program, error)) {
        ADD_FAILURE() << error;
        return run;
    }
    run.Result = runner.Run(maxInstructions);
    return run;
}

void ExpectFinished(const ProgramRun& run) {
    EXPECT_FALSE(run.Output.empty()) << "the program printed nothing";
    EXPECT_NE(run.Result.End, CpmRunEnd::UnhandledCall) << run.Result.Message;
    EXPECT_NE(run.Result.End, CpmRunEnd::InstructionLimit) << "still running after " << run.Result.Instructions;
    EXPECT_EQ(run.Result.End, CpmRunEnd::Finished);
}

// The exerciser's result lines: "<group name>....  OK" or "....  ERROR **** crc ...".
std::map<std::string, std::string> GroupResults(const std::string& output) {
    std::map<std::string, std::string> groups;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::erase(line, '\r');
        const std::size_t dots = line.find("..");
        if (dots == std::string::npos) continue;
        std::string result = line.substr(line.find_first_not_of('.', dots));
        result.erase(0, result.find_first_not_of(' '));
        groups[line.substr(0, dots)] = result;
    }
    return groups;
}

TEST(Exerciser, Prelim) {
    NAVO_NEEDS_TEST_PROGRAMS({"prelim.com"});
    const ProgramRun run = RunProgram("prelim.com", 10'000'000);
    ExpectFinished(run);
    EXPECT_NE(run.Output.find("Preliminary tests complete"), std::string::npos) << run.Output;
}

TEST(Exerciser, Zexdoc) {
    NAVO_NEEDS_TEST_PROGRAMS({"zexdoc.com"});
    const ProgramRun run = RunProgram("zexdoc.com", 8'000'000'000ull);
    ExpectFinished(run);
    EXPECT_NE(run.Output.find("Tests complete"), std::string::npos) << run.Output;

    const std::map<std::string, std::string> groups = GroupResults(run.Output);
    EXPECT_EQ(groups.size(), 67u) << run.Output;
    const std::vector<std::string> expectedErrors = {"<daa,cpl,scf,ccf>", "ld <bcdexya>,<bcdexya>"};
    for (const std::string& name : expectedErrors) {
        const auto it = groups.find(name);
        ASSERT_NE(it, groups.end()) << name << " missing from:\n" << run.Output;
        EXPECT_EQ(it->second.rfind("ERROR", 0), 0u) << name << ": " << it->second;
    }
    for (const auto& [name, result] : groups) {
        if (std::find(expectedErrors.begin(), expectedErrors.end(), name) != expectedErrors.end()) continue;
        EXPECT_EQ(result, "OK") << name;
    }
}

}  // namespace
}  // namespace navo::testing
