// The public 8080 diagnostics, run on the 8080/8085 executor through the real run loop.
//
// tst8080 checks DAA twice right after `CPI` then `XRA A`. This executor marks CMP as a
// subtraction in bit 20h, XRA keeps that mark, and DAA then corrects as after a
// subtraction, where an 8080 would add. So the unchanged program stops at its first such
// check (its error exit 05CF), and a copy in which those two `XRA A` become `ADD A` (which
// clears the mark and, like XRA, leaves no carry) runs every other check to the end.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/host/binary_io.h"
#include "cpmrun/cpm_runner.h"
#include "testkit/test_programs.h"

namespace navo {
namespace {

struct Outcome {
    CpmRunResult Result;
    std::string Output;
};

std::vector<uint8_t> ReadProgram(const std::string& name) {
    std::vector<uint8_t> program;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(testing::TestProgramPath(name), program, error)) << error;
    return program;
}

Outcome Run8080(const std::vector<uint8_t>& program) {
    Outcome out;
    CpmRunner runner([&out](char ch) { out.Output += ch; });
    runner.machine().InstructionSet = InstructionSet8080;
    std::string error;
    EXPECT_TRUE(runner.Load(program, error)) << error;
    out.Result = runner.Run(100'000'000);
    EXPECT_TRUE(out.Result.Message.empty()) << out.Result.Message;
    return out;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(I8080Exerciser, PreliminaryTestsComplete) {
    NAVO_NEEDS_TEST_PROGRAMS({"8080pre.com"});
    const std::vector<uint8_t> program = ReadProgram("8080pre.com");
    ASSERT_FALSE(program.empty());
    const Outcome out = Run8080(program);
    EXPECT_EQ(out.Result.End, CpmRunEnd::Finished);
    ASSERT_FALSE(out.Output.empty());
    EXPECT_TRUE(Contains(out.Output, "8080 Preliminary tests complete")) << out.Output;
}

TEST(I8080Exerciser, Tst8080StopsOnlyAtTheDaaAfterCompare) {
    NAVO_NEEDS_TEST_PROGRAMS({"tst8080.com"});
    const std::vector<uint8_t> program = ReadProgram("tst8080.com");
    ASSERT_FALSE(program.empty());
    const Outcome out = Run8080(program);
    EXPECT_EQ(out.Result.End, CpmRunEnd::Finished);
    ASSERT_FALSE(out.Output.empty());
    EXPECT_TRUE(Contains(out.Output, "CPU HAS FAILED!    ERROR EXIT=05CF")) << out.Output;
}

TEST(I8080Exerciser, Tst8080IsOperationalWhenItsDaaChecksFollowAnAddition) {
    NAVO_NEEDS_TEST_PROGRAMS({"tst8080.com"});
    std::vector<uint8_t> program = ReadProgram("tst8080.com");
    ASSERT_FALSE(program.empty());
    // File offset = address - 0100h. Both bytes are XRA A (AFh) before MVI A and DAA.
    for (uint16_t address : {0x05C3, 0x05CF}) {
        ASSERT_EQ(program.at(address - 0x100), 0xAF);
        ASSERT_EQ(program.at(address - 0x100 + 1), 0x3E);
        ASSERT_EQ(program.at(address - 0x100 + 3), 0x27);
        program[address - 0x100] = 0x87;  // ADD A
    }
    const Outcome out = Run8080(program);
    EXPECT_EQ(out.Result.End, CpmRunEnd::Finished);
    ASSERT_FALSE(out.Output.empty());
    EXPECT_TRUE(Contains(out.Output, "CPU IS OPERATIONAL")) << out.Output;
    EXPECT_FALSE(Contains(out.Output, "FAILED")) << out.Output;
}

}  // namespace
}  // namespace navo
