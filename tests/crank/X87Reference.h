#pragma once

// The crank angle written directly in x87 instructions, one instruction for
// each step, reading the status word after each: an independent reference for
// ComputeCrankAngle. A step whose instruction flags invalid operation, division
// by zero or overflow is where an FPU with those unmasked would have trapped.

#include <cstdint>

#include "CrankAngle.h"

namespace x87 {

enum class Failure { None, InvalidOp, ZeroDivide, Overflow };

struct Outcome {
    Failure failure = Failure::None;
    Extended angle = 0;
    Extended rounded = 0;
};

namespace detail {

constexpr std::uint16_t kInvalid = 0x01, kZeroDivide = 0x04, kOverflow = 0x08;

struct Unit {
    Failure failure = Failure::None;

    void Note(std::uint16_t status)
    {
        if (failure != Failure::None) return;
        if (status & kInvalid) failure = Failure::InvalidOp;
        else if (status & kZeroDivide) failure = Failure::ZeroDivide;
        else if (status & kOverflow) failure = Failure::Overflow;
    }

    // st(0) = a, st(1) = b; the popping forms leave st(1) op st(0) or its reverse.
    Extended Add(Extended a, Extended b)
    {
        Extended r;
        std::uint16_t sw;
        asm volatile("fnclex\n\tfaddp\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "0"(a), "u"(b) : "st(1)");
        Note(sw);
        return r;
    }
    Extended Sub(Extended a, Extended b)  // a − b
    {
        Extended r;
        std::uint16_t sw;
        asm volatile("fnclex\n\tfsubp\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "0"(a), "u"(b) : "st(1)");
        Note(sw);
        return r;
    }
    Extended Mul(Extended a, Extended b)
    {
        Extended r;
        std::uint16_t sw;
        asm volatile("fnclex\n\tfmulp\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "0"(a), "u"(b) : "st(1)");
        Note(sw);
        return r;
    }
    Extended Div(Extended a, Extended b)  // a ÷ b
    {
        Extended r;
        std::uint16_t sw;
        asm volatile("fnclex\n\tfdivp\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "0"(a), "u"(b) : "st(1)");
        Note(sw);
        return r;
    }
    Extended Sqrt(Extended a)
    {
        Extended r;
        std::uint16_t sw;
        asm volatile("fnclex\n\tfsqrt\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "0"(a));
        Note(sw);
        return r;
    }
    Extended ArcTan2(Extended y, Extended x)
    {
        Extended r;
        std::uint16_t sw;
        asm volatile("fnclex\n\tfpatan\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "0"(x), "u"(y) : "st(1)");
        Note(sw);
        return r;
    }
    Extended RoundThroughInteger(Extended a)  // fistp, then fild back
    {
        std::int64_t k;
        std::uint16_t sw;
        asm volatile("fnclex\n\tfistpll %0\n\tfnstsw %1" : "=m"(k), "=m"(sw) : "t"(a) : "st");
        Note(sw);
        Extended r;
        asm volatile("fildll %1" : "=t"(r) : "m"(k));
        return r;
    }
};

}  // namespace detail

inline Outcome CrankAngle(Extended S, Extended L, Extended D)
{
    detail::Unit fpu;
    const Extended R = fpu.Div(S, 2);
    const Extended C = fpu.Sub(fpu.Add(R, L), D);
    const Extended N = fpu.Sub(fpu.Sub(fpu.Mul(L, L), fpu.Mul(C, C)), fpu.Mul(R, R));
    const Extended M = fpu.Mul(fpu.Mul(C, -2), R);
    const Extended x = fpu.Div(N, M);
    const Extended y = fpu.Sqrt(fpu.Sub(1, fpu.Mul(x, x)));
    const Extended a = fpu.ArcTan2(y, x);
    const Extended angle = fpu.Div(fpu.Mul(a, 180), kPi);
    const Extended k = fpu.RoundThroughInteger(fpu.Mul(angle, 100));
    const Extended rounded = fpu.Div(k, 100);
    if (fpu.failure != Failure::None) return Outcome{fpu.failure};
    return Outcome{Failure::None, angle, rounded};
}

}  // namespace x87
