#include "ui/qt/codec.h"

#include <gtest/gtest.h>

#include <set>

namespace invoicedesk {
namespace {

TEST(Windows1252Codec, EveryByteRoundTripsThroughItsOwnCharacter) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));

    const QString text = fromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), all);
    EXPECT_TRUE(isWindows1252(text));
    // Distinct bytes, distinct characters: no two bytes share one.
    std::set<char16_t> characters;
    for (QChar c : text) characters.insert(c.unicode());
    EXPECT_EQ(characters.size(), 256u);
}

TEST(Windows1252Codec, BytesAboveAsciiAreTheCodePagesCharacters) {
    struct Case {
        unsigned char byte;
        char16_t character;
    };
    const Case cases[] = {
        {0x80, u'\u20AC'},  // euro sign
        {0x81, u'\u0081'},  // no character of its own: the C1 control
        {0x93, u'\u201C'},  // left double quotation mark
        {0xB0, u'\u00B0'},  // degree sign: the record mark
        {0xE9, u'\u00E9'},  // e acute
        {0xFA, u'\u00FA'},  // u acute: the field end
        {0xFB, u'\u00FB'},  // u circumflex: the end mark
    };
    for (const Case& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(fromWindows1252(byte), QString(QChar(c.character))) << int(c.byte);
        EXPECT_EQ(windows1252Byte(c.character), c.byte) << int(c.byte);
    }
}

TEST(Windows1252Codec, CharactersWithoutAByteAreRefusedAndWrittenAsQuestionMarks) {
    const QString text = QString::fromUtf8("A\u0100\u4E2D\U0001F600B");
    EXPECT_FALSE(isWindows1252(text));
    EXPECT_EQ(windows1252Byte(U'\u0100'), std::nullopt);
    EXPECT_EQ(windows1252Byte(U'\U0001F600'), std::nullopt);
    EXPECT_EQ(toWindows1252(text), "A???B");
}

}  // namespace
}  // namespace invoicedesk
