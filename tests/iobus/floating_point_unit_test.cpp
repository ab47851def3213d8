// The floating-point unit: operations, errors and status, the sixteen constants, and the
// conversions between registers and the buffer. Expected buffer bytes are those of
// Python's struct.pack with the format named in each row ('<d', '<f', '<i', '<I').

#include <cmath>
#include <limits>
#include <sstream>

#include "io_fixture.h"

namespace navo::testing {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Fifteen digits, not the double nearest to pi: its lowest byte is 11h where that of M_PI is 18h.
// The exact comparison of R(2) below would fail if M_PI were put here.
constexpr double kPiConstant = 3.14159265358979;
// Not half of kPiConstant, which would be 1.570796326794895. The double nearest to pi / 2 is about
// 15 steps away from this value, outside the four steps that EXPECT_DOUBLE_EQ allows.
constexpr double kHalfPiConstant = 1.5707963267949;

// "FF 00 00 00" -> bytes.
std::vector<uint8_t> Bytes(const char* hex) {
    std::istringstream in(hex);
    std::vector<uint8_t> out;
    // An unsigned, because extracting into a uint8_t would take the single character 'F' instead
    // of the number FFh. The loop stops at the end of the string or at the first token that is not
    // hex.
    unsigned b;
    while (in >> std::hex >> b) out.push_back(static_cast<uint8_t>(b));
    return out;
}

class FpuTest : public ::testing::Test {
protected:
    double& R(int r) { return fpu.FloatRegisters[r]; }
    // Runs operation `op` on destination d and source s.
    void Run(int d, int s, uint8_t op) {
        // The destination goes in the high nibble and the source in the low one, so Run(1, 2, op)
        // selects 12h. The selection must come first, since FloatExecute is given only the
        // operation.
        fpu.SetFloatRegisterSelect(static_cast<uint8_t>(d << 4 | s));
        fpu.FloatExecute(op);
    }
    // Register r to the buffer as `type`; the bytes the type writes.
    std::vector<uint8_t> Store(int r, int type) {
        // Bit 7 clear means register to buffer, bits 4 to 6 hold the type and the low nibble the
        // register: Store(5, 7) passes 75h. Load sets bit 7 for the other direction, so Load(1, 6,
        // ...) passes E1h.
        fpu.FloatConvert(static_cast<uint8_t>(type << 4 | r));
        const int n = type == 7 ? 8 : 4;
        return std::vector<uint8_t>(fpu.FloatBuffer.begin(), fpu.FloatBuffer.begin() + n);
    }
    // Bytes into the buffer, then into register r as `type`.
    double Load(int r, int type, const char* hex) {
        const std::vector<uint8_t> b = Bytes(hex);
        // Only the bytes given are written, and the rest of the buffer keeps what earlier calls
        // left there. "F0" as type 0 therefore counts on that type reading a single byte.
        for (std::size_t i = 0; i < b.size(); ++i) fpu.SetFloatBufferByte(int(i), b[i]);
        fpu.FloatConvert(static_cast<uint8_t>(0x80 | type << 4 | r));
        return R(r);
    }
    uint8_t Status() { return fpu.GetFloatStatus(); }
    uint8_t Error() { return fpu.GetFloatError(); }

    FloatingPointUnit fpu;
};

TEST_F(FpuTest, TheSixteenConstantsByteForByte) {
    const char* packed[16] = {
        "00 00 00 00 00 00 00 00", "00 00 00 00 00 00 F0 3F", "74 57 14 8B 0A BF 05 40", "11 2D 44 54 FB 21 09 40",
        "00 00 00 00 00 00 24 40", "00 00 00 00 00 00 59 40", "00 00 00 00 00 40 8F 40", "00 00 00 00 00 88 C3 40",
        "00 00 00 00 00 6A F8 40", "00 00 00 00 80 84 2E 41", "00 00 00 00 D0 12 63 41", "9A 99 99 99 99 99 B9 3F",
        "7B 14 AE 47 E1 7A 84 3F", "FC A9 F1 D2 4D 62 50 3F", "2D 43 1C EB E2 36 1A 3F", "F1 68 E3 88 B5 F8 E4 3E",
    };  // struct.pack('<d', c) for 0, 1, 2.71828182845905, 3.14159265358979, 10 ... 1e7, 0.1 ... 0.00001
    for (int s = 0; s < 16; ++s) {
        // For operation 2 the low nibble is the number of a constant, not a register, so s = 5
        // with destination 5 is an ordinary case.
        Run(5, s, 2);
        EXPECT_EQ(Store(5, 7), Bytes(packed[s])) << "constant " << s;
    }
    Run(2, 3, 2);  // selector 23h
    EXPECT_EQ(R(2), kPiConstant);
    Run(4, 15, 2);  // selector 4Fh
    EXPECT_EQ(R(4), 0.00001);
}

// Results are compared as bytes because a tolerance would hide the differences: 0.1 + 0.2 has 34h
// as its lowest byte where the literal 0.3 has 33h. Even == would not tell -0 from 0, which differ
// only in the top byte.
TEST_F(FpuTest, ArithmeticIsTheHostsIEEEBitForBit) {
    const struct {
        double D, S;
        uint8_t Op;
        const char* Packed;  // struct.pack('<d', result)
    } rows[] = {
        {0.1, 0.2, 3, "34 33 33 33 33 33 D3 3F"},  // 0.1 + 0.2
        {0.3, 0.1, 4, "99 99 99 99 99 99 C9 3F"},  // 0.3 - 0.1
        {0.1, 3, 5, "34 33 33 33 33 33 D3 3F"},    // 0.1 * 3
        {1, 3, 6, "55 55 55 55 55 55 D5 3F"},      // 1 / 3
        {0.1, 3, 7, "00 00 00 38 33 33 D3 3F"},    // unpack('<f', pack('<f', 0.1))[0] * 3.0
        {1, 3, 8, "55 55 55 55 55 55 D5 3F"},      // the quotient of two singles stays double
        {-0.0, 0, 1, "00 00 00 00 00 00 00 00"},   // copy of S
        {0, 0, 16, "00 00 00 00 00 00 00 80"},     // -D of 0 is -0
    };
    for (const auto& r : rows) {
        R(1) = r.D;
        R(2) = r.S;
        Run(1, 2, r.Op);
        EXPECT_EQ(Store(1, 7), Bytes(r.Packed)) << "op " << int(r.Op) << " " << r.D << " " << r.S;
        EXPECT_EQ(Error(), 0);
    }
}

TEST_F(FpuTest, EdgeCasesOfOperationsWithErrorAndStatus) {
    const struct {
        const char* Name;
        double D, S;
        uint8_t Op;
        // A failing operation goes one of two ways. The double arithmetic still writes the IEEE
        // result, so 1 / 0 gives infinity with error 11. The functions leave D as it was, so
        // exp(1000) keeps 1000 with error 6, and so do the single forms when an operand does not
        // fit a single.
        double Result;   // NaN: not a number
        // In these rows 5 is an argument outside the function's domain, 6 an overflow or an
        // invalid result, and 11 a division by zero. The two ends of arctanh differ, 11 at 1 but 5
        // at -1, so they cannot share one check.
        uint8_t Error;   // 0: the error code stays what it was (0 here)
        // 80h alone marks a negative result, C0h a zero or a NaN, 00h a positive one, and 04h is
        // added with error 6. After operation 9 the bits describe D against S instead: comparing 2
        // with 3 gives 80h although D stays 2.
        uint8_t Status;
    } rows[] = {
        {"add", 2, 3, 3, 5, 0, 0x00},
        {"compare below", 2, 3, 9, 2, 0, 0x80},
        {"compare equal", 3, 3, 9, 3, 0, 0xC0},
        {"compare above", 4, 3, 9, 4, 0, 0x00},
        {"1 / 0", 1, 0, 6, kInf, 11, 0x00},
        {"-1 / 0", -1, 0, 6, -kInf, 11, 0x80},
        {"0 / 0", 0, 0, 6, kNaN, 6, 0xC4},
        {"overflow of x", 1e300, 1e300, 5, kInf, 6, 0x04},
        {"inf + 1 follows IEEE", kInf, 1, 3, kInf, 0, 0x00},
        {"inf - inf makes a NaN", kInf, kInf, 4, kNaN, 6, 0xC4},
        {"NaN + 1 follows IEEE", kNaN, 1, 3, kNaN, 0, 0xC0},
        {"compare inf with inf", kInf, kInf, 9, kInf, 6, 0xC4},
        {"single of an overflowing operand", 1e300, 2, 7, 1e300, 6, 0x04},
        {"single of an overflowing source", 2, -1e39, 8, 2, 6, 0x04},
        {"single of inf follows IEEE", kInf, 2, 7, kInf, 0, 0x00},
        {"single 1 / 0", 1, 0, 8, kInf, 11, 0x00},
        {"exp(1000)", 1000, 0, 22, 1000, 6, 0x04},
        {"exp of S", 0, 1, 23, std::exp(1.0), 0, 0x00},
        {"2 ^ 10", 2, 10, 12, 1024, 0, 0x00},
        {"-8 ^ (1/3)", -8, 1.0 / 3, 12, -8, 5, 0x80},
        {"-2 ^ 3", -2, 3, 12, -8, 0, 0x80},
        {"0 ^ -1", 0, -1, 12, 0, 11, 0xC0},
        {"10 ^ 400", 10, 400, 12, 10, 6, 0x04},
        {"trunc", -2.5, 0, 18, -2, 0, 0x80},
        {"floor", -2.5, 0, 20, -3, 0, 0x80},
        {"floor of S", 0, 2.5, 21, 2, 0, 0x00},
        {"-S", 0, 2.5, 17, -2.5, 0, 0x80},
        {"log of 0", 0, 0, 24, 0, 5, 0xC0},
        {"log of -1", -1, 0, 24, -1, 5, 0x80},
        {"log10 of 1000", 1000, 0, 26, std::log(1000.0) / std::log(10.0), 0, 0x00},
        {"arcsin 1", 1, 0, 38, kHalfPiConstant, 0, 0x00},
        {"arcsin -1", -1, 0, 38, -kHalfPiConstant, 0, 0x80},
        {"arcsin 1.5", 1.5, 0, 38, 1.5, 5, 0x00},
        {"arccos 1", 1, 0, 40, 0, 0, 0xC0},
        {"arccos -1", -1, 0, 40, kPiConstant, 0, 0x00},
        {"atan2 (1, 0)", 1, 0, 13, kHalfPiConstant, 0, 0x00},
        {"atan2 (0, -1)", 0, -1, 13, kPiConstant, 0, 0x00},
        {"atan2 (-1, -1)", -1, -1, 13, std::atan(1.0) - kPiConstant, 0, 0x80},
        {"atan2 (0, 0)", 0, 0, 13, 0, 0, 0xC0},
        {"sinh 1000", 1000, 0, 44, 1000, 6, 0x04},
        {"tanh 1000: the formula overflows", 1000, 0, 48, 1000, 6, 0x04},
        {"arccosh 0.5", 0.5, 0, 52, 0.5, 5, 0x00},
        {"arccosh -2", -2, 0, 52, -2, 5, 0x80},
        {"arctanh 1", 1, 0, 54, 1, 11, 0x00},
        {"arctanh -1", -1, 0, 54, -1, 5, 0x80},
        {"arctanh 2", 2, 0, 54, 2, 5, 0x00},
        {"sin of inf makes a NaN", kInf, 0, 32, kInf, 6, 0x04},
        {"operation 0", -7, 0, 0, -7, 0, 0x80},
        {"operation 10", 0, 1, 10, 0, 0, 0xC0},
        {"operation 200", 5, 1, 200, 5, 0, 0x00},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Name);
        // A successful operation does not clear the code, so without this "exp of S" would still
        // show the 6 left by "exp(1000)". 71h only stores register 1 and leaves the registers
        // alone.
        fpu.FloatConvert(0x71);  // a conversion resets the error code
        R(1) = r.D;
        R(2) = r.S;
        Run(1, 2, r.Op);
        // A NaN is unequal to everything, itself included, so EXPECT_DOUBLE_EQ could not pass for
        // these rows.
        if (std::isnan(r.Result)) {
            EXPECT_TRUE(std::isnan(R(1))) << R(1);
        } else {
            EXPECT_DOUBLE_EQ(R(1), r.Result);
        }
        // This plain comparison works because no row has a NaN in S; one would fail here even if
        // the register were untouched.
        EXPECT_EQ(R(2), r.S) << "the source is never written";
        EXPECT_EQ(Error(), r.Error);
        EXPECT_EQ(Status(), r.Status);
    }
}

TEST_F(FpuTest, TheErrorCodeLastsUntilTheNextConversion) {
    R(1) = 1000;
    Run(1, 1, 22);
    EXPECT_EQ(Error(), 6);
    R(2) = 1;
    // Adds register 2 to itself, 1 + 1. The status is rewritten by each operation, while the error
    // code still tells of the earlier exp(1000).
    Run(2, 2, 3);  // succeeds
    EXPECT_EQ(R(2), 2);
    EXPECT_EQ(Error(), 6);
    EXPECT_EQ(Status(), 0x00) << "the overflow bit belongs to the failing operation only";
    fpu.FloatConvert(0x72);
    EXPECT_EQ(Error(), 0);
}

// Integer types drop the fraction before the range check, so 255.9 stores FFh without error while
// 300.7 saturates to 255 with error 6. Saturating does not set the 04h status bit. The status
// follows the register and not the stored value: -0.5 stores 0 yet gives 80h.
TEST_F(FpuTest, StoresIntoTheBuffer) {
    const struct {
        double Value;
        int Type;
        const char* Packed;
        uint8_t Error;
        uint8_t Status;
    } rows[] = {
        {300.7, 0, "FF 00 00 00", 6, 0x00},          // pack('<i', 255), saturated
        {255.9, 0, "FF 00 00 00", 0, 0x00},
        {-0.5, 0, "00 00 00 00", 0, 0x80},
        {-200, 1, "80 FF FF FF", 6, 0x80},           // pack('<i', -128)
        {-5, 1, "FB FF FF FF", 0, 0x80},
        {70000, 2, "FF FF 00 00", 6, 0x00},          // pack('<i', 65535)
        {-40000, 3, "00 80 FF FF", 6, 0x80},         // pack('<i', -32768)
        {32767.9, 3, "FF 7F 00 00", 0, 0x00},
        {3000000000, 4, "00 5E D0 B2", 0, 0x00},     // pack('<I', 3000000000)
        {-1, 4, "00 00 00 00", 6, 0x80},
        {1e10, 4, "FF FF FF FF", 6, 0x00},           // pack('<I', 4294967295)
        {-3e9, 5, "00 00 00 80", 6, 0x80},           // pack('<i', -2147483648)
        {2147483647.5, 5, "FF FF FF 7F", 0, 0x00},
        {kInf, 5, "FF FF FF 7F", 6, 0x00},
        {kNaN, 5, "00 00 00 00", 6, 0xC0},           // not a number stores 0
        {kNaN, 0, "00 00 00 00", 6, 0xC0},
        {kPiConstant, 6, "DB 0F 49 40", 0, 0x00},    // pack('<f', 3.14159265358979)
        {0.1, 6, "CD CC CC 3D", 0, 0x00},
        {3.4028235677973362e+38, 6, "FF FF 7F 7F", 0, 0x00},  // the largest that rounds to a single
        {kInf, 6, "00 00 80 7F", 0, 0x00},
        {-kInf, 6, "00 00 80 FF", 0, 0x80},
        {kNaN, 6, "00 00 C0 7F", 0, 0xC0},
        {-0.0, 7, "00 00 00 00 00 00 00 80", 0, 0xC0},
        {1e300, 7, "9C 75 00 88 3C E4 37 7E", 0, 0x00},
        {kNaN, 7, "00 00 00 00 00 00 F8 7F", 0, 0xC0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.Value) + " as type " + std::to_string(r.Type));
        // A filler that no row expects at byte 4 shows whether a four-byte type writes too far,
        // and keeps bytes of the previous row from passing for new ones.
        fpu.FloatBuffer.fill(0xEE);
        R(3) = r.Value;
        EXPECT_EQ(Store(3, r.Type), Bytes(r.Packed));
        EXPECT_EQ(Error(), r.Error);
        EXPECT_EQ(Status(), r.Status);
        if (r.Type != 7) {
            EXPECT_EQ(fpu.FloatBuffer[4], 0xEE) << "bytes past the value are kept";
        }
        if (!std::isnan(r.Value)) {
            EXPECT_EQ(R(3), r.Value) << "storing never changes the register";
        }
    }
}

// pack('<f', x) refuses exactly where the unit reports error 6 and keeps the buffer.
TEST_F(FpuTest, ASingleThatOverflowsLeavesTheBuffer) {
    // The middle value lies exactly halfway between the largest single and 2^128, and rounding to
    // even takes it up, out of range. The double just below it, 3.4028235677973362e+38, still
    // stores as FF FF 7F 7F in the test above.
    for (double x : {1e300, 3.4028235677973366e+38, -1e39}) {
        SCOPED_TRACE(x);
        fpu.FloatBuffer = {1, 2, 3, 4, 5, 6, 7, 8};
        R(0) = x;
        fpu.FloatConvert(0x60);
        EXPECT_EQ(Error(), 6);
        // Unlike the saturating integer types, a single that does not fit sets 04h, together with
        // the sign bit for -1e39.
        EXPECT_EQ(Status(), x > 0 ? 0x04 : 0x84);
        EXPECT_EQ(fpu.FloatBuffer, (std::array<uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

TEST_F(FpuTest, LoadsFromTheBuffer) {
    EXPECT_EQ(Load(1, 0, "F0"), 240);
    // The same byte as for type 0, now signed: F0h is 240 - 256 = -16.
    EXPECT_EQ(Load(1, 1, "F0"), -16);
    EXPECT_EQ(Load(1, 2, "FF FF"), 65535);
    EXPECT_EQ(Load(1, 3, "00 80"), -32768);
    EXPECT_EQ(Load(1, 4, "FF FF FF FF"), 4294967295.0);
    EXPECT_EQ(Load(1, 5, "FF FF FF FF"), -1);
    EXPECT_EQ(Status(), 0x80);
    EXPECT_EQ(Load(1, 6, "DB 0F 49 40"), 3.1415927410125732);  // unpack('<f') widened to double
    EXPECT_EQ(Store(1, 7), Bytes("00 00 00 60 FB 21 09 40"));
    // Exponent bits all set and only the lowest fraction bit: a signalling NaN. Arithmetic on it
    // would set the quiet bit and change the bytes, so getting them back shows that type 7 moves
    // bits without converting.
    EXPECT_TRUE(std::isnan(Load(1, 7, "01 00 00 00 00 00 F0 7F")));
    EXPECT_EQ(Store(1, 7), Bytes("01 00 00 00 00 00 F0 7F")) << "a double is copied bit for bit";
    EXPECT_EQ(Error(), 0);
}

// The guest's view: the native map's ports reach the unit once it is attached.
TEST_F(FpuTest, NativePortsReachTheUnit) {
    // Each object refers to the ones before it, so this order also keeps them alive long enough on
    // the way out. The unit under test is boards.Fpu, not the fixture's own.
    FakePlatform host;
    Machine m(host);
    IoSystem io(m);
    IoBoards boards(m, io);
    // Has to be read before Attach: until then A4h answers like any unused port.
    EXPECT_EQ(io.Native.NavoIn(0xA4), io.Router.UnusedPortValue);
    boards.Attach();
    NativeMap& n = io.Native;
    // The same order as in Run: selector first, then the operation, then the conversion byte, here
    // 61h for register 1 as type 6.
    n.NavoOut(0xA6, 0x13);  // D = 1, S = 3
    n.NavoOut(0xA4, 2);     // D = pi
    n.NavoOut(0xA5, 0x61);  // register 1 to the buffer as a single
    EXPECT_EQ(n.NavoIn(0xA6), 0x13);
    const std::vector<uint8_t> got = {n.NavoIn(0xA8), n.NavoIn(0xA9), n.NavoIn(0xAA), n.NavoIn(0xAB)};
    EXPECT_EQ(got, Bytes("DB 0F 49 40"));
    n.NavoOut(0xA7, 0x5C);
    EXPECT_EQ(n.NavoIn(0xA7), 0x5C);
    // The buffer starts at A8h, so AFh is byte 7, the last one.
    n.NavoOut(0xAF, 0x99);
    EXPECT_EQ(boards.Fpu.FloatBuffer[7], 0x99);
    n.NavoOut(0xA6, 0x11);
    n.NavoOut(0xA4, 6);  // pi / pi
    // Reading A4h and A5h does not return the 6 and 61h last written there; both are 0 after a
    // positive result, 1, without error.
    EXPECT_EQ(n.NavoIn(0xA4), 0x00);
    EXPECT_EQ(n.NavoIn(0xA5), 0);
}

}  // namespace
}  // namespace navo::testing
