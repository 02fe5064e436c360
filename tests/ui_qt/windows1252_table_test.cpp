#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <cstdint>
#include <string>

#include "data/windows1252.h"
#include "escp/character_table.h"
#include "export/utf8_text.h"
#include "ui/qt/codec.h"

namespace invoicedesk {
namespace {

// The export and escp-render convert the books' text without Qt, from the one
// table in data/; it must give every byte the character the program's own
// codec gives it, and the export must write it in UTF-8 as Qt does.
TEST(Windows1252TableTest, EveryByteHasTheCharacterOfTheProgramsCodec) {
    for (int value = 0; value < 256; ++value) {
        SCOPED_TRACE(value);
        const auto byte = static_cast<unsigned char>(value);
        const std::string one(1, static_cast<char>(byte));
        const QString qt = fromWindows1252(one);
        ASSERT_EQ(qt.toUcs4().size(), 1);
        const auto qtCharacter = qt.toUcs4().front();
        EXPECT_EQ(static_cast<std::uint32_t>(windows1252Character(byte)), qtCharacter);
        std::string utf8;
        appendUtf8(utf8, one);
        EXPECT_EQ(utf8, qt.toUtf8().toStdString());
        // escp-render draws what the books hold, and a replacement mark where
        // the byte has no character.
        const char32_t drawn = escp::glyphOf(escp::CharacterTable::Windows1252, byte).character;
        if (isUnassignedWindows1252Byte(byte))
            EXPECT_EQ(drawn, U'\uFFFD');
        else
            EXPECT_EQ(static_cast<std::uint32_t>(drawn), qtCharacter);
    }
}

}  // namespace
}  // namespace invoicedesk
