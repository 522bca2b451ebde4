/*
 * Checks the conversion between UTF-16 and cp1252 in both directions: what the code page holds
 * returns unchanged, and anything else is refused, not replaced.
 */
#include "core/cp1252.h"

#include <gtest/gtest.h>

using namespace velumar::core;

TEST(Cp1252, PortugueseLettersAndPunctuationRoundTrip) {
    const std::u16string text = u"Ação, coração, pêssego, À vontade! Güe… “aspas” – €";
    auto bytes = ToCp1252(text);
    ASSERT_TRUE(bytes);
    // Each character here is one UTF-16 unit and one byte, so the sizes match.
    EXPECT_EQ(bytes->size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[1]), 0xE7);  // ç
    EXPECT_EQ(FromCp1252(*bytes), text);
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    auto back = ToCp1252(FromCp1252(all));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
}

TEST(Cp1252, CharactersOutsideTheCodePageAreRefused) {
    // The first text starts with storable letters, so one bad character must refuse the whole.
    for (std::u16string_view text : {std::u16string_view(u"Olá 😀"), std::u16string_view(u"αβγ"),
                                     std::u16string_view(u"\u0100"), std::u16string_view(u"\u20AD")})
        EXPECT_FALSE(ToCp1252(text)) << "accepted something cp1252 cannot hold";
    // A C1 control that cp1252 maps to a printable character is not itself held.
    EXPECT_FALSE(ToCp1252Char(0x80));
    // cp1252 assigns no character to byte 0x81, so the control keeps it; the round trip of all 256
    // bytes depends on this.
    EXPECT_TRUE(ToCp1252Char(0x81));
}
