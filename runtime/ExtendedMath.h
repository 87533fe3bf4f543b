#pragma once

#include <cmath>
#include <cstdint>

#include "Extended.h"

// Extended arithmetic whose failures are exceptions, as on an FPU with invalid
// operation, division by zero and overflow unmasked: each operation rounds as
// the x87 unit does and raises EInvalidOp, EZeroDivide or EOverflow when it
// would have trapped. Underflow, denormal operands and inexact results pass.
//
// The result alone tells: a failing operation is the only way an infinity or a
// NaN comes out of ordinary numbers, so the checks cost a compare or two on the
// way that does not fail.
namespace fpu {

namespace detail {

[[noreturn, gnu::cold]] void RaiseInvalidOp();
[[noreturn, gnu::cold]] void RaiseZeroDivide();
[[noreturn, gnu::cold]] void RaiseOverflow();

// For +, - and ×. A quiet NaN operand passes through without a failure.
inline void CheckResult(Extended result, Extended a, Extended b)
{
    if (std::isfinite(result)) [[likely]]
        return;
    if (std::isnan(a) || std::isnan(b)) return;
    if (std::isnan(result)) RaiseInvalidOp();  // ∞ − ∞, 0 × ∞
    if (std::isfinite(a) && std::isfinite(b)) RaiseOverflow();
}

}  // namespace detail

inline Extended Add(Extended a, Extended b)
{
    const Extended result = a + b;
    detail::CheckResult(result, a, b);
    return result;
}

inline Extended Sub(Extended a, Extended b)
{
    const Extended result = a - b;
    detail::CheckResult(result, a, b);
    return result;
}

inline Extended Mul(Extended a, Extended b)
{
    const Extended result = a * b;
    detail::CheckResult(result, a, b);
    return result;
}

inline Extended Div(Extended dividend, Extended divisor)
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
    return result;  // ∞ ÷ finite is ∞ without a failure
}

inline Extended Sqrt(Extended a)
{
    if (a < 0) [[unlikely]]  // −0 is not below zero: its root is −0
        detail::RaiseInvalidOp();
    return std::sqrt(a);
}

// The angle of (x, y) in radians, −π to π, the quadrant from the signs. Never
// fails on numbers.
inline Extended ArcTan2(Extended y, Extended x) { return std::atan2(y, x); }

// Rounds to the nearest 64-bit integer, ties to even; beyond the integer's
// range, or a NaN, is an invalid operation.
inline std::int64_t RoundToInt64(Extended a)
{
    if (!(a >= -0x1p63L && a < 0x1p63L)) [[unlikely]]
        detail::RaiseInvalidOp();
    return std::llrint(a);
}

}  // namespace fpu
