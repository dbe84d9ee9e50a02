/*
 * Walks the text one sequence at a time: the lead byte gives the number of continuation bytes and
 * the smallest code point that number may carry, and the decoded value is checked against that
 * floor, the surrogates and U+10FFFF.
 */
#include "Utf8.h"

namespace platform {

bool IsValidUtf8(std::string_view Text)
{
    std::size_t I = 0;
    while (I < Text.size()) {
        const auto Lead = static_cast<unsigned char>(Text[I]);
        int More = 0;
        char32_t Code = 0, Least = 0;
        if (Lead < 0x80) {
            ++I;
            continue;
        }
        if ((Lead & 0xE0) == 0xC0) {
            More = 1, Code = Lead & 0x1Fu, Least = 0x80;
        } else if ((Lead & 0xF0) == 0xE0) {
            More = 2, Code = Lead & 0x0Fu, Least = 0x800;
        } else if ((Lead & 0xF8) == 0xF0) {
            More = 3, Code = Lead & 0x07u, Least = 0x10000;
        } else {
            return false;
        }
        // The bytes left include the lead, so a three-byte form (More 2) with only 2 bytes left
        // fails here.
        if (Text.size() - I <= std::size_t(More))
            return false;
        for (int K = 1; K <= More; ++K) {
            const auto Next = static_cast<unsigned char>(Text[I + std::size_t(K)]);
            if ((Next & 0xC0) != 0x80)
                return false;
            Code = Code << 6 | (Next & 0x3Fu);
        }
        if (Code < Least || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
            return false;
        I += std::size_t(More) + 1;
    }
    return true;
}

} // namespace platform
