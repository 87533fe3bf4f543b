/*
 * Throws the arithmetic exceptions out of line, for the inline checks to call.
 */
#include "ExtendedMath.h"

#include "Exceptions.h"

namespace fpu::detail {

void RaiseInvalidOp()
{
    throw EInvalidOp();
}
void RaiseZeroDivide()
{
    throw EZeroDivide();
}
void RaiseOverflow()
{
    throw EOverflow();
}

}  // namespace fpu::detail
