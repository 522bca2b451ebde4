#include "core/cp1252.h"

#include <array>

namespace velumar::core {
namespace {

// 0x80..0x9F. Zero marks the five undefined bytes, which pass through as
// the C1 control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::u16string FromCp1252(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            out.push_back(kHigh[b - 0x80]);
        else
            out.push_back(static_cast<char16_t>(b));
    }
    return out;
}

std::optional<char> ToCp1252Char(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    if (unit <= 0x9F)  // C1 range: only the five undefined bytes come back
        return kHigh[unit - 0x80] == 0 ? std::optional<char>(static_cast<char>(unit)) : std::nullopt;
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == unit)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

std::optional<std::string> ToCp1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t unit : text) {
        auto b = ToCp1252Char(unit);
        if (!b)
            return std::nullopt;
        out.push_back(*b);
    }
    return out;
}

}  // namespace velumar::core
