#pragma once

#include <cmath>
#include <cstdint>

#include "Extended.h"

// Extended arithmetic, one x87 operation a call, in two kinds with the same
// operations and the same results where nothing fails:
//
// - fpu::Checked raises EInvalidOp, EZeroDivide or EOverflow at the operation
//   that fails, as an FPU with those exceptions unmasked would trap.
// - fpu::Masked lets the FPU's masked responses through: an infinity, a NaN or
//   the integer indefinite.
//
// Underflow, denormal operands and inexact results pass in both. A failure is
// the only way an infinity or a NaN comes out of ordinary numbers, so Checked
// tells from the result alone, at the cost of a compare or two.
namespace fpu {

namespace detail {

[[noreturn, gnu::cold]] void RaiseInvalidOp();
[[noreturn, gnu::cold]] void RaiseZeroDivide();
[[noreturn, gnu::cold]] void RaiseOverflow();

// For +, − and ×. A quiet NaN operand passes through without a failure.
inline void CheckResult(Extended result, Extended a, Extended b)
{
    if (std::isfinite(result)) [[likely]]
        return;
    if (std::isnan(a) || std::isnan(b)) return;
    if (std::isnan(result)) RaiseInvalidOp();  // ∞ − ∞, 0 × ∞
    if (std::isfinite(a) && std::isfinite(b)) RaiseOverflow();
}

}  // namespace detail

struct Masked {
    static Extended Add(Extended a, Extended b) { return a + b; }
    static Extended Sub(Extended a, Extended b) { return a - b; }
    static Extended Mul(Extended a, Extended b) { return a * b; }
    static Extended Div(Extended a, Extended b) { return a / b; }

    static Extended Sqrt(Extended a)
    {
        Extended root;
        asm("fsqrt" : "=t"(root) : "0"(a));  // no errno to set, unlike sqrtl
        return root;
    }

    // The angle of (x, y) in radians, −π to π, the quadrant from the signs.
    static Extended ArcTan2(Extended y, Extended x)
    {
        Extended angle;
        asm("fpatan" : "=t"(angle) : "0"(x), "u"(y) : "st(1)");
        return angle;
    }

    // To the nearest 64-bit integer, ties to even, in the rounding mode set.
    static std::int64_t RoundToInt64(Extended a)
    {
        std::int64_t rounded;
        asm("fistpll %0" : "=m"(rounded) : "t"(a) : "st");
        return rounded;
    }
};

struct Checked {
    static Extended Add(Extended a, Extended b)
    {
        const Extended result = a + b;
        detail::CheckResult(result, a, b);
        return result;
    }

    static Extended Sub(Extended a, Extended b)
    {
        const Extended result = a - b;
        detail::CheckResult(result, a, b);
        return result;
    }

    static Extended Mul(Extended a, Extended b)
    {
        const Extended result = a * b;
        detail::CheckResult(result, a, b);
        return result;
    }

    static Extended Div(Extended dividend, Extended divisor)
    {
        const Extended result = dividend / divisor;
        if (std::isfinite(result)) [[likely]]
            return result;
        if (std::isnan(dividend) || std::isnan(divisor)) return result;
        if (std::isnan(result)) detail::RaiseInvalidOp();  // 0 ÷ 0, ∞ ÷ ∞
        if (std::isfinite(dividend)) {
            if (divisor == 0) detail::RaiseZeroDivide();
            if (std::isfinite(divisor)) detail::RaiseOverflow();
        }
        return result;  // ∞ ÷ a number is ∞ without a failure
    }

    static Extended Sqrt(Extended a)
    {
        if (a < 0) [[unlikely]]  // −0 is not below zero: its root is −0
            detail::RaiseInvalidOp();
        return Masked::Sqrt(a);
    }

    // Never fails on numbers.
    static Extended ArcTan2(Extended y, Extended x) { return Masked::ArcTan2(y, x); }

    // Beyond the integer's range, or a NaN, is an invalid operation.
    static std::int64_t RoundToInt64(Extended a)
    {
        if (!(a >= -0x1p63L && a < 0x1p63L)) [[unlikely]]
            detail::RaiseInvalidOp();
        return Masked::RoundToInt64(a);
    }
};

}  // namespace fpu
