// Code page 1252 both ways, against a model written from the code page's
// published table.
//   - bytes to UTF-16: one unit a byte, the table's character; the five
//     bytes the code page leaves out become the C1 control of that value;
//     and back to the same bytes, whatever they were;
//   - UTF-16 to bytes: accepted exactly when every unit has a byte in the
//     model; then the bytes convert back to the same text. The input's
//     bytes, taken two at a time (little-endian), are the UTF-16 units.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/cp1252.h"
#include "fuzz_support.h"

using namespace velumar::core;

namespace {

// The characters of 0x80 to 0x9F, as the code page defines them.
constexpr std::pair<unsigned char, char16_t> kDefined[] = {
    {0x80, u'\u20AC'}, {0x82, u'\u201A'}, {0x83, u'\u0192'}, {0x84, u'\u201E'}, {0x85, u'\u2026'},
    {0x86, u'\u2020'}, {0x87, u'\u2021'}, {0x88, u'\u02C6'}, {0x89, u'\u2030'}, {0x8A, u'\u0160'},
    {0x8B, u'\u2039'}, {0x8C, u'\u0152'}, {0x8E, u'\u017D'}, {0x91, u'\u2018'}, {0x92, u'\u2019'},
    {0x93, u'\u201C'}, {0x94, u'\u201D'}, {0x95, u'\u2022'}, {0x96, u'\u2013'}, {0x97, u'\u2014'},
    {0x98, u'\u02DC'}, {0x99, u'\u2122'}, {0x9A, u'\u0161'}, {0x9B, u'\u203A'}, {0x9C, u'\u0153'},
    {0x9E, u'\u017E'}, {0x9F, u'\u0178'},
};

struct Model {
    std::array<char16_t, 256> unit{};
    std::array<int, 65536> byte{};  // -1: no byte holds the unit

    Model() {
        // Everything else is Latin-1: the character of the byte's own value.
        for (int b = 0; b < 256; ++b) unit[b] = static_cast<char16_t>(b);
        for (const auto& [b, ch] : kDefined) unit[b] = ch;
        byte.fill(-1);
        for (int b = 0; b < 256; ++b) byte[unit[b]] = b;
    }

    std::optional<char> Byte(char16_t u) const {
        return byte[u] < 0 ? std::nullopt : std::optional<char>(static_cast<char>(byte[u]));
    }
};

const Model& TheModel() {
    static const Model model;
    return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Model& model = TheModel();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::u16string text = FromCp1252(bytes);
    FUZZ_CHECK(text.size() == bytes.size());
    for (std::size_t i = 0; i < size; ++i) FUZZ_CHECK(text[i] == model.unit[data[i]]);
    const std::optional<std::string> back = ToCp1252(text);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(*back == bytes);

    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    std::string expected;
    bool expressible = true;
    for (char16_t u : units) {
        const std::optional<char> b = model.Byte(u);
        FUZZ_CHECK(ToCp1252Char(u) == b);
        if (b)
            expected.push_back(*b);
        else
            expressible = false;
    }
    const std::optional<std::string> converted = ToCp1252(units);
    FUZZ_CHECK(converted.has_value() == expressible);
    if (converted) {
        FUZZ_CHECK(*converted == expected);
        FUZZ_CHECK(FromCp1252(*converted) == units);
    }
    return 0;
}
