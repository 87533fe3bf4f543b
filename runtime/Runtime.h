// The runtime library under the calculator: everything below the window that a
// program of this kind takes from its platform.
//
// - Extended.h        the 80-bit extended type every number is held in.
// - FloatEnvironment.h sets the FPU to 64-bit precision, rounding to nearest.
// - Exceptions.h      Exception and its families: EConvertError for text that is
//                     no number, EInvalidOp / EZeroDivide / EOverflow for
//                     arithmetic that fails, EReadError for a design that
//                     cannot be loaded.
// - ExtendedMath.h    extended arithmetic, one x87 operation a call: Checked
//                     raises those failures at the operation that fails,
//                     Masked lets the FPU's infinities and NaNs through.
// - FormatSettings.h  the decimal symbol of the user's regional settings.
// - StrToFloat.h      text to number, by the calculator's input grammar.
// - FloatToStr.h      number to text in the general format.
//
// Nothing here knows about windows; the crank computation and its tests use it
// on its own.
//
// An overview of the folder: code includes the headers of what it uses, and
// this one, which includes them all, only lists them.
#pragma once

#include "Exceptions.h"
#include "Extended.h"
#include "ExtendedMath.h"
#include "FloatEnvironment.h"
#include "FloatToStr.h"
#include "FormatSettings.h"
#include "StrToFloat.h"
