#pragma once

// The crank angle written directly in x87 instructions, one instruction for
// each step: an independent reference for ComputeCrankAngle, and its yardstick
// in the benchmarks.
//
// Watched, the status word is read after each instruction: the first one that
// flags invalid operation, division by zero or overflow is where an FPU with
// those unmasked would have trapped. Bare, nothing is checked.

#include <cstdint>

#include "CrankAngle.h"
#include "Failures.h"

namespace x87 {

struct Outcome {
    Failure failure = Failure::None;
    Extended angle = 0;
    Extended rounded = 0;
    // The cosine as the steps computed it: past ±1 where the square root
    // failed, and by how much.
    Extended cosine = 0;
};

// With the operands in st(0) and st(1), each popping form below leaves
// st(0) op st(1): Sub(a, b) is a − b, Div(a, b) is a ÷ b.
template <bool kWatched>
class Unit {
public:
    Failure failure = Failure::None;

#define TENKARO_X87_BINARY(Name, instruction)                      \
    Extended Name(Extended a, Extended b)                          \
    {                                                              \
        Extended r;                                                \
        if constexpr (kWatched) {                                  \
            std::uint16_t status;                                  \
            asm volatile("fnclex\n\t" instruction "\n\tfnstsw %1"  \
                         : "=t"(r), "=m"(status)                   \
                         : "0"(a), "u"(b)                          \
                         : "st(1)");                               \
            Note(status);                                          \
        } else {                                                   \
            asm(instruction : "=t"(r) : "0"(a), "u"(b) : "st(1)"); \
        }                                                          \
        return r;                                                  \
    }

    TENKARO_X87_BINARY(Add, "faddp")
    TENKARO_X87_BINARY(Sub, "fsubp")
    TENKARO_X87_BINARY(Mul, "fmulp")
    TENKARO_X87_BINARY(Div, "fdivp")
#undef TENKARO_X87_BINARY

    Extended Sqrt(Extended a)
    {
        Extended r;
        if constexpr (kWatched) {
            std::uint16_t status;
            asm volatile("fnclex\n\tfsqrt\n\tfnstsw %1" : "=t"(r), "=m"(status) : "0"(a));
            Note(status);
        } else {
            asm("fsqrt" : "=t"(r) : "0"(a));
        }
        return r;
    }

    Extended ArcTan2(Extended y, Extended x)  // fpatan: atan(st(1) ÷ st(0)), quadrant from signs
    {
        Extended r;
        if constexpr (kWatched) {
            std::uint16_t status;
            asm volatile("fnclex\n\tfpatan\n\tfnstsw %1"
                         : "=t"(r), "=m"(status)
                         : "0"(x), "u"(y)
                         : "st(1)");
            Note(status);
        } else {
            asm("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
        }
        return r;
    }

    Extended RoundThroughInteger(Extended a)  // fistp to 64 bits, fild back
    {
        std::int64_t k;
        if constexpr (kWatched) {
            std::uint16_t status;
            asm volatile("fnclex\n\tfistpll %0\n\tfnstsw %1"
                         : "=m"(k), "=m"(status)
                         : "t"(a)
                         : "st");
            Note(status);
        } else {
            asm("fistpll %0" : "=m"(k) : "t"(a) : "st");
        }
        Extended r;
        asm("fildll %1" : "=t"(r) : "m"(k));
        return r;
    }

private:
    void Note(std::uint16_t status)
    {
        constexpr std::uint16_t kInvalid = 0x01, kZeroDivide = 0x04, kOverflow = 0x08;
        if (failure != Failure::None) return;
        if (status & kInvalid)
            failure = Failure::InvalidOp;
        else if (status & kZeroDivide)
            failure = Failure::ZeroDivide;
        else if (status & kOverflow)
            failure = Failure::Overflow;
    }
};

template <bool kWatched = true>
inline Outcome CrankAngle(Extended S, Extended L, Extended D)
{
    Unit<kWatched> fpu;
    const Extended R = fpu.Div(S, 2);
    const Extended C = fpu.Sub(fpu.Add(R, L), D);
    const Extended N = fpu.Sub(fpu.Sub(fpu.Mul(L, L), fpu.Mul(C, C)), fpu.Mul(R, R));
    const Extended M = fpu.Mul(fpu.Mul(C, -2), R);
    const Extended x = fpu.Div(N, M);
    const Extended y = fpu.Sqrt(fpu.Sub(1, fpu.Mul(x, x)));
    const Extended a = fpu.ArcTan2(y, x);
    const Extended angle = fpu.Div(fpu.Mul(a, 180), kPi);
    const Extended k = fpu.RoundThroughInteger(fpu.Mul(angle, kHundredths));
    const Extended rounded = fpu.Div(k, kHundredths);
    if (fpu.failure != Failure::None) return Outcome{fpu.failure, 0, 0, x};
    return Outcome{Failure::None, angle, rounded, x};
}

}  // namespace x87
