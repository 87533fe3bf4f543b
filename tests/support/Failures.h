#pragma once

#include "Exceptions.h"

// The three ways extended arithmetic fails, and None.
enum class Failure { None, InvalidOp, ZeroDivide, Overflow };

// Runs the callable and says which of the failures it raised, if any.
template <class Run>
Failure FailureOf(Run&& run)
{
    try {
        run();
        return Failure::None;
    } catch (const EInvalidOp&) {
        return Failure::InvalidOp;
    } catch (const EZeroDivide&) {
        return Failure::ZeroDivide;
    } catch (const EOverflow&) {
        return Failure::Overflow;
    }
}
