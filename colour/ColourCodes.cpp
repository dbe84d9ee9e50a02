#include "ColourCodes.h"

namespace ColourCodes {

QString HtmlCode(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue)
{
    static const char Digits[] = "0123456789ABCDEF";
    const char Code[8] = {'#', Digits[Red >> 4], Digits[Red & 15], Digits[Green >> 4],
                          Digits[Green & 15], Digits[Blue >> 4], Digits[Blue & 15], 0};
    return QString::fromLatin1(Code, 7);
}

std::uint8_t WebSafeLevel(std::uint8_t Channel)
{
    // The band edges lie half-way between levels, so rounding never meets a tie.
    return std::uint8_t((Channel + 25) / 51 * 51);
}

} // namespace ColourCodes
