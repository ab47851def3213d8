// The 8080 arithmetic helpers: their AC rules, the subtraction mark in bit 20h, the kept
// bits 08h and 02h, DAA after an addition and after a subtraction, and DAD.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/i8080/i8080_alu.h"

namespace navo::i8080 {
namespace {

enum class Op { Add, Adc, Sub, Sbb, Cmp, Ana, Xra, Ora, Daa };

struct AluCase {
    const char* what;
    Op op;
    uint8_t a, f, v;
    uint8_t expectA, expectF;
};

void Apply(CpuState& c, Op op, uint8_t v) {
    switch (op) {
        case Op::Add: Add8080(c, v); break;
        case Op::Adc: Adc8080(c, v); break;
        case Op::Sub: Sub8080(c, v); break;
        case Op::Sbb: Sbb8080(c, v); break;
        case Op::Cmp: Cmp8080(c, v); break;
        case Op::Ana: Ana8080(c, v); break;
        case Op::Xra: Xra8080(c, v); break;
        case Op::Ora: Ora8080(c, v); break;
        case Op::Daa: Daa8080(c); break;
    }
}

std::string Hex(int v) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", v);
    return text;
}

// F bits: 80 S, 40 Z, 20 subtraction mark, 10 AC, 08 kept, 04 P, 02 kept, 01 C.
constexpr AluCase kCases[] = {
    {"ADD 0F+01: AC, mark cleared, 08/02 kept", Op::Add, 0x0F, 0x2A, 0x01, 0x10, 0x1A},
    {"ADD F0+10: Z P C, no AC", Op::Add, 0xF0, 0x20, 0x10, 0x00, 0x45},
    {"ADC 0F+00+1: AC from the carry", Op::Adc, 0x0F, 0x01, 0x00, 0x10, 0x10},
    {"ADC FF+00+1: Z P AC C", Op::Adc, 0xFF, 0x01, 0x00, 0x00, 0x55},
    {"SUB 10-01: AC is the borrow into bit 4", Op::Sub, 0x10, 0x00, 0x01, 0x0F, 0x34},
    {"SUB equal: Z P, no AC, no C", Op::Sub, 0x42, 0x00, 0x42, 0x00, 0x64},
    {"SUB keeps 08/02", Op::Sub, 0x05, 0x0A, 0x01, 0x04, 0x2A},
    {"SBB 00-00-1: S P AC C", Op::Sbb, 0x00, 0x01, 0x00, 0xFF, 0xB5},
    {"SBB 10-0F-1: Z P AC", Op::Sbb, 0x10, 0x01, 0x0F, 0x00, 0x74},
    {"CMP 01 with 02: A kept, S P AC C", Op::Cmp, 0x01, 0x00, 0x02, 0x01, 0xB5},
    {"ANA sets AC and clears C, keeps mark", Op::Ana, 0xF0, 0xFF, 0x0F, 0x00, 0x7E},
    {"ANA with nonzero result", Op::Ana, 0x0F, 0x01, 0x07, 0x07, 0x10},
    {"XRA clears AC and C, keeps mark", Op::Xra, 0xFF, 0xFF, 0x0F, 0xF0, 0xAE},
    {"ORA clears AC and C, keeps mark", Op::Ora, 0x00, 0xFF, 0x00, 0x00, 0x6E},
    {"DAA after addition: 9A -> 00 with AC C Z P", Op::Daa, 0x9A, 0x00, 0, 0x00, 0x55},
    {"DAA after addition: 99 unchanged", Op::Daa, 0x99, 0x00, 0, 0x99, 0x84},
    {"DAA after addition: carry out of the low step", Op::Daa, 0xFA, 0x00, 0, 0x60, 0x15},
    {"DAA keeps an old C", Op::Daa, 0x00, 0x01, 0, 0x60, 0x05},
    {"DAA keeps 08/02", Op::Daa, 0x12, 0x0A, 0, 0x12, 0x0E},
    {"DAA after subtraction: 9A -> 94 with AC S", Op::Daa, 0x9A, 0x20, 0, 0x94, 0xB0},
    {"DAA after subtraction: 03 with AC -> 9D with C", Op::Daa, 0x03, 0x30, 0, 0x9D, 0xB1},
    {"DAA after subtraction: nothing to adjust", Op::Daa, 0x45, 0x20, 0, 0x45, 0x20},
};

TEST(I8080Alu, HelpersFollowTheFlagRules) {
    for (const AluCase& k : kCases) {
        CpuState c;
        c.RegA = k.a;
        c.RegF = k.f;
        Apply(c, k.op, k.v);
        EXPECT_EQ(Hex(c.RegA), Hex(k.expectA)) << k.what;
        EXPECT_EQ(Hex(c.RegF), Hex(k.expectF)) << k.what;
    }
}

TEST(I8080Alu, InrAndDcrKeepCarryAndSetTheirOwnAc) {
    struct Case {
        bool inr;
        uint8_t v, f, expect, expectF;
    };
    constexpr Case cases[] = {
        {true, 0xFF, 0x21, 0x00, 0x55},   // Z P AC, C kept, mark cleared
        {true, 0x0E, 0x2B, 0x0F, 0x0F},   // no AC; P; C and 08/02 kept
        {true, 0x7F, 0x00, 0x80, 0x90},   // S AC
        {false, 0x00, 0x00, 0xFF, 0xB4},  // S P AC mark
        {false, 0x10, 0x01, 0x0F, 0x35},  // AC from the borrow, P, mark, C kept
        {false, 0x02, 0x0A, 0x01, 0x2A},  // no AC; mark; 08/02 kept
    };
    for (const Case& k : cases) {
        CpuState c;
        c.RegF = k.f;
        const uint8_t r = k.inr ? Inr8080(c, k.v) : Dcr8080(c, k.v);
        const std::string what = std::string(k.inr ? "INR " : "DCR ") + Hex(k.v);
        EXPECT_EQ(Hex(r), Hex(k.expect)) << what;
        EXPECT_EQ(Hex(c.RegF), Hex(k.expectF)) << what;
    }
}

TEST(I8080Alu, DadClearsCarryAndMarkOnly) {
    CpuState c;
    c.RegF = 0xFF;
    EXPECT_EQ(Dad8080(c, 0x8000, 0x8000), 0x0000);
    EXPECT_EQ(Hex(c.RegF), Hex(0xDF));  // C set again, 20h cleared, S Z AC P and 08/02 kept

    c.RegF = 0x21;
    EXPECT_EQ(Dad8080(c, 0x1234, 0x0001), 0x1235);
    EXPECT_EQ(Hex(c.RegF), Hex(0x00));
}

}  // namespace
}  // namespace navo::i8080
