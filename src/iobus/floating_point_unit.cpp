/*
 * Runs the floating-point commands: the guest picks two registers, then FloatExecute computes on
 * them or FloatConvert moves one register to or from the byte buffer. FloatExecute builds a fresh
 * Steps for each command and passes it through the formula helpers, so a failure deep in a formula
 * reaches the end as one error code. Whether the result is stored despite that error depends on
 * the operation. Both commands finish by deriving the status byte from the register. The error
 * code outlives a successful FloatExecute; FloatConvert clears it first.
 */
#include "iobus/floating_point_unit.h"

#include <bit>
#include <cmath>

namespace navo {

namespace {

// The constants of operation 2, selected by S. e and pi are these decimals, not the exact values.
constexpr double kE = 2.71828182845905;
constexpr double kPi = 3.14159265358979;
// A decimal rounded on its own: doubled it gives 3.1415926535898, not kPi, so deriving one
// constant from the other would change results.
constexpr double kHalfPi = 1.5707963267949;
constexpr std::array<double, 16> kFloatConstants = {
    0, 1, kE, kPi, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 0.1, 0.01, 0.001, 0.0001, 0.00001,
};

// The smallest magnitude that rounds to infinity in single precision (to nearest, ties to even).
constexpr double kSingleOverflow = 0x1.ffffffp127;

// A formula evaluated one step at a time. Each step gives the host's IEEE result and notes
// the first failure the guest sees: a finite argument outside the domain (5), a finite
// non-zero number divided by zero (11), or a step that overflows from finite operands or
// makes a not-a-number from numbers (6). Operands that are already infinite or not a
// number follow IEEE.
class Steps {
public:
    int32_t Error = FloatNoError;

    // Keeps the first code only. 5 / 0 notes 11 in Div, and the infinity that Checked then sees as
    // error 6 is ignored.
    void Fail(int32_t code) {
        if (Error == FloatNoError) Error = code;
    }
    double Add(double a, double b) { return Checked(a + b, a, b); }
    double Sub(double a, double b) { return Checked(a - b, a, b); }
    double Mul(double a, double b) { return Checked(a * b, a, b); }
    double Div(double a, double b) {
        // 0 / 0 counts as an invalid operation (6), 5 / 0 as a division by zero (11). This must
        // run before Checked, which would report 6 for both.
        if (b == 0 && std::isfinite(a)) Fail(a == 0 ? FloatOverflowError : FloatDivideByZero);
        return Checked(a / b, a, b);
    }
    double Pow(double a, double b) {
        if (std::isfinite(a) && std::isfinite(b)) {
            if (a == 0 && b < 0) Fail(FloatDivideByZero);
            // A negative base needs a whole exponent: (-8)^3 gives -512, (-8)^0.5 fails with 5.
            if (a < 0 && b != std::trunc(b)) Fail(FloatDomainError);
        }
        return Checked(std::pow(a, b), a, b);
    }
    double Sqrt(double x) {
        if (std::isfinite(x) && x < 0) Fail(FloatDomainError);
        return Checked(std::sqrt(x), x, 0);
    }
    double Log(double x) {
        // Zero is outside the domain too, so Log(0) reports 5 before Checked can see the infinite
        // result.
        if (std::isfinite(x) && x <= 0) Fail(FloatDomainError);
        return Checked(std::log(x), x, 0);
    }
    double Exp(double x) { return Checked(std::exp(x), x, 0); }
    double Sin(double x) { return Checked(std::sin(x), x, 0); }
    double Cos(double x) { return Checked(std::cos(x), x, 0); }
    double Tan(double x) { return Checked(std::tan(x), x, 0); }
    double Atn(double x) { return Checked(std::atan(x), x, 0); }

private:
    // One-argument steps pass 0 for b, a finite number that cannot affect either test. Infinity
    // minus infinity gives 6 here, while infinity plus 1 passes without an error.
    double Checked(double r, double a, double b) {
        if (std::isnan(r) && !std::isnan(a) && !std::isnan(b)) Fail(FloatOverflowError);
        if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) Fail(FloatOverflowError);
        return r;
    }
};

double LogE(Steps& c, double x) { return c.Div(c.Log(x), c.Log(kE)); }
double Log10(Steps& c, double x) { return c.Div(c.Log(x), c.Log(10)); }

// The smaller magnitude is divided by the larger, so the quotient stays within -1 to 1, and an
// offset then picks the quadrant. For y = 1, x = -1: the arctangent of -1 is -pi/4, and adding kPi
// gives 3pi/4.
double Atan2(Steps& c, double y, double x) {
    double r;
    if (std::fabs(y) <= std::fabs(x)) {
        // Testing y first avoids 0 / 0 when both are zero; the result is then 0 without an error.
        r = y == 0 ? 0 : c.Atn(c.Div(y, x));
        if (x < 0) r = y < 0 ? c.Sub(r, kPi) : c.Add(r, kPi);
    } else {
        r = -c.Atn(c.Div(x, y));
        r = y < 0 ? c.Sub(r, kHalfPi) : c.Add(r, kHalfPi);
    }
    return r;
}

// sqrt(1 - x*x), computed as -x*x + 1.
double ArcRoot(Steps& c, double x) { return c.Sqrt(c.Add(c.Mul(-x, x), 1)); }

// For x beyond -1 to 1 ArcRoot takes the root of a negative number, which notes error 5. At
// exactly 1 or -1 the root is 0, so the answer is returned before the division.
double ArcSin(Steps& c, double x) {
    const double s = ArcRoot(c, x);
    if (s == 0) return x < 0 ? -kHalfPi : kHalfPi;
    return c.Atn(c.Div(x, s));
}

double ArcCos(Steps& c, double x) {
    const double s = ArcRoot(c, x);
    if (s == 0) return x < 0 ? kPi : 0;
    // Twice the arctangent of 1 supplies pi/2, so ArcCos(0) is 0 + pi/2.
    return c.Add(c.Atn(c.Div(-x, s)), c.Mul(2, c.Atn(1)));
}

double SinH(Steps& c, double x) { return c.Div(c.Sub(c.Exp(x), c.Exp(-x)), 2); }
double CosH(Steps& c, double x) { return c.Div(c.Add(c.Exp(x), c.Exp(-x)), 2); }
// The exponentials are evaluated separately, so an argument of 1000 fails with 6 in Exp although
// the hyperbolic tangent itself is close to 1.
double TanH(Steps& c, double x) { return c.Div(c.Sub(c.Exp(x), c.Exp(-x)), c.Add(c.Exp(-x), c.Exp(x))); }
double ArcSinH(Steps& c, double x) { return c.Log(c.Add(c.Sqrt(c.Add(c.Mul(x, x), 1)), x)); }
double ArcCosH(Steps& c, double x) { return c.Log(c.Add(c.Sqrt(c.Sub(c.Mul(x, x), 1)), x)); }
// The failing step decides the code: x = 1 divides 2 by 0 and gives 11, x = 2 takes the logarithm
// of -3 and gives 5.
double ArcTanH(Steps& c, double x) { return c.Div(c.Log(c.Div(c.Add(x, 1), c.Sub(1, x))), 2); }

using Function = double (*)(Steps&, double);

// The one-argument operations from code 18 on, two codes each: the even code works on D,
// the odd one on S. Null: no operation.
constexpr int kFirstFunctionCode = 18;
constexpr std::array<Function, 19> kFunctions = {
    [](Steps&, double x) { return std::trunc(x); },     // 18, 19
    [](Steps&, double x) { return std::floor(x); },     // 20, 21
    [](Steps& c, double x) { return c.Exp(x); },        // 22, 23
    LogE,                                               // 24, 25
    Log10,                                              // 26, 27
    nullptr,                                            // 28, 29
    nullptr,                                            // 30, 31
    [](Steps& c, double x) { return c.Sin(x); },        // 32, 33
    [](Steps& c, double x) { return c.Cos(x); },        // 34, 35
    [](Steps& c, double x) { return c.Tan(x); },        // 36, 37
    ArcSin,                                             // 38, 39
    ArcCos,                                             // 40, 41
    [](Steps& c, double x) { return c.Atn(x); },        // 42, 43
    SinH,                                               // 44, 45
    CosH,                                               // 46, 47
    TanH,                                               // 48, 49
    ArcSinH,                                            // 50, 51
    ArcCosH,                                            // 52, 53
    ArcTanH,                                            // 54, 55
};

// Infinities and not-a-number are excluded because they convert to single precision unchanged in
// kind.
bool OverflowsSingle(double x) { return std::isfinite(x) && std::fabs(x) >= kSingleOverflow; }
double Single(double x) { return static_cast<double>(static_cast<float>(x)); }

// Integer conversion types 0 to 5: the range of each.
struct IntegerRange {
    double Min;
    double Max;
};
// Indexed by conversion type: even types are unsigned, odd ones signed, in widths of 8, 16 and 32
// bits.
constexpr std::array<IntegerRange, 6> kIntegerRanges = {{
    {0, 255}, {-128, 127}, {0, 65535}, {-32768, 32767}, {0, 4294967295.0}, {-2147483648.0, 2147483647},
}};

constexpr int kTypeSingle = 6;

}  // namespace

// Negative zero compares equal to 0 and gives C0h as well; the infinities follow their sign.
uint8_t FloatStatusOf(double value) {
    if (std::isnan(value) || value == 0) return FloatStatusNegative | FloatStatusZero;
    return value < 0 ? FloatStatusNegative : 0x00;
}

void FloatingPointUnit::FloatExecute(uint8_t code) {
    // Select byte 31h means D is register 3 and S is register 1. S is copied because both may name
    // the same register.
    double& d = FloatRegisters[registerSelect_ >> 4];
    const int s = registerSelect_ & 0x0F;
    const double sv = FloatRegisters[static_cast<std::size_t>(s)];
    Steps c;
    double result = d;
    bool keepOnError = false;  // the arithmetic operations store their IEEE result even when they fail

    if (code == 9) {  // compare: the status of D - S; D keeps its value
        const double difference = c.Sub(d, sv);
        FloatStatus = FloatStatusOf(difference);
        if (c.Error == FloatOverflowError) FloatStatus |= FloatStatusOverflow;
        // Written only on failure, so after a success the guest still reads the code of an earlier
        // failure.
        if (c.Error != FloatNoError) FloatErrorCode = c.Error;
        return;
    }

    switch (code) {
        case 1: result = sv; break;
        // Here S is an index into the constants and no register is read: S = 3 loads kPi.
        case 2: result = kFloatConstants[static_cast<std::size_t>(s)]; break;
        case 3: result = c.Add(d, sv); keepOnError = true; break;
        case 4: result = c.Sub(d, sv); keepOnError = true; break;
        case 5: result = c.Mul(d, sv); keepOnError = true; break;
        case 6: result = c.Div(d, sv); keepOnError = true; break;
        case 7:
        case 8:
            if (OverflowsSingle(d) || OverflowsSingle(sv)) {
                c.Fail(FloatOverflowError);  // an operand that cannot be rounded leaves D as it was
            } else {
                // Only the operands are rounded to single; the result is stored in double. A
                // product of two 24-bit significands fits in 53 bits, so it is exact.
                result = code == 7 ? c.Mul(Single(d), Single(sv)) : c.Div(Single(d), Single(sv));
                keepOnError = true;
            }
            break;
        case 12: result = c.Pow(d, sv); break;
        case 13: result = Atan2(c, d, sv); break;
        case 16: result = -d; break;
        case 17: result = -sv; break;
        default:
            // Accepts codes 18 to 55; code 39 gives index 10, ArcSin, on S. An unassigned code
            // leaves result equal to D, so only the status is refreshed.
            if (code >= kFirstFunctionCode && code < kFirstFunctionCode + 2 * static_cast<int>(kFunctions.size())) {
                const Function f = kFunctions[static_cast<std::size_t>((code - kFirstFunctionCode) / 2)];
                if (f != nullptr) result = f(c, code % 2 == 0 ? d : sv);
            }
            break;
    }

    // 1 / 0 stores infinity in D with error 11, while a failed function leaves D untouched. The
    // status below describes whichever value D now holds.
    if (c.Error == FloatNoError || keepOnError) d = result;
    FloatStatus = FloatStatusOf(d);
    if (c.Error == FloatOverflowError) FloatStatus |= FloatStatusOverflow;
    if (c.Error != FloatNoError) FloatErrorCode = c.Error;
}

void FloatingPointUnit::FloatConvert(uint8_t command) {
    FloatErrorCode = FloatNoError;
    double& r = FloatRegisters[command & 0x0F];
    // Command B2h loads register 2 (low digit) from the buffer (bit 7) as type 3, a signed 16-bit
    // integer.
    const int type = (command >> 4) & 0x07;
    const bool toRegister = (command & 0x80) != 0;
    bool raised = false;
    std::array<uint8_t, 8>& b = FloatBuffer;

    // Byte 0 is the lowest: 01 02 00 00 gives 513. Byte 3 is widened to unsigned first so that its
    // shift cannot reach the sign bit of an int.
    const uint32_t word = static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16) | static_cast<uint32_t>(b[3]) << 24;
    if (toRegister) {
        switch (type) {
            case 0: r = b[0]; break;
            case 1: r = static_cast<int8_t>(b[0]); break;
            case 2: r = static_cast<uint16_t>(word); break;
            case 3: r = static_cast<int16_t>(static_cast<uint16_t>(word)); break;
            case 4: r = word; break;
            case 5: r = static_cast<int32_t>(word); break;
            case kTypeSingle: r = std::bit_cast<float>(word); break;
            default: {
                uint64_t bits = 0;
                for (int i = 7; i >= 0; --i) bits = bits << 8 | b[static_cast<std::size_t>(i)];
                r = std::bit_cast<double>(bits);
                break;
            }
        }
    } else {
        uint64_t bits = 0;
        int width = 4;
        if (type < kTypeSingle) {
            // Truncated toward zero and saturated; written as a 32-bit two's-complement word.
            const IntegerRange range = kIntegerRanges[static_cast<std::size_t>(type)];
            double stored = 0;
            if (std::isnan(r)) {
                FloatErrorCode = FloatOverflowError;
            } else {
                // Truncating before the range test lets 255.9 fit type 0 as 255 without an error,
                // while 256 is stored as 255 with error 6.
                stored = std::trunc(r);
                if (stored > range.Max) {
                    stored = range.Max;
                    FloatErrorCode = FloatOverflowError;
                } else if (stored < range.Min) {
                    stored = range.Min;
                    FloatErrorCode = FloatOverflowError;
                }
            }
            // Passing through int64_t keeps negative values defined, since converting a negative
            // double straight to unsigned is not: -1 becomes FFFFFFFFh.
            bits = static_cast<uint32_t>(static_cast<int64_t>(stored));
        } else if (type == kTypeSingle) {
            if (OverflowsSingle(r)) {
                FloatErrorCode = FloatOverflowError;
                raised = true;
                width = 0;  // the buffer keeps its bytes
            } else {
                bits = std::bit_cast<uint32_t>(static_cast<float>(r));
            }
        } else {
            bits = std::bit_cast<uint64_t>(r);
            width = 8;
        }
        // Integers and singles overwrite four bytes, even for the 8-bit types; bytes 4 to 7 then
        // keep their old contents.
        for (int i = 0; i < width; ++i) b[static_cast<std::size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
    }

    FloatStatus = FloatStatusOf(r);
    // Only a single-precision overflow sets this bit; a saturated integer shows in the error code
    // alone.
    if (raised) FloatStatus |= FloatStatusOverflow;
}

}  // namespace navo
