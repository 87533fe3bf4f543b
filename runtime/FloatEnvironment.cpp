/*
 * Loads and reads the x87 control word, which holds the exception masks, precision and rounding
 * mode.
 */
#include "FloatEnvironment.h"

namespace {

constexpr std::uint16_t kAllExceptionsMasked = 0x003F;
constexpr std::uint16_t kPrecision64Bit = 0x0300;
constexpr std::uint16_t kRoundToNearest = 0x0000;
constexpr std::uint16_t kInfinityControl = 0x1000;  // ignored since the 80387; kept for the record

}  // namespace

void SetArithmeticEnvironment()
{
    // The parts occupy separate bits: 0x1000, 0x0300 and 0x003F combine to 0x133F.
    const std::uint16_t word =
        kInfinityControl | kRoundToNearest | kPrecision64Bit | kAllExceptionsMasked;
    asm volatile("fclex\n\tfldcw %0" : : "m"(word));
}

std::uint16_t ArithmeticControlWord()
{
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}
