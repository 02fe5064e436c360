#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <cstdint>
#include <string>

#include "export/windows1252.h"
#include "ui/qt/codec.h"

namespace invoicedesk {
namespace {

// The export converts the books' text without Qt; it must give every byte the
// character the program's own codec gives it, and write it in UTF-8 as Qt does.
TEST(ExportCodecTest, EveryByteHasTheCharacterOfTheProgramsCodec) {
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string one(1, static_cast<char>(byte));
        const QString qt = fromWindows1252(one);
        ASSERT_EQ(qt.toUcs4().size(), 1);
        EXPECT_EQ(static_cast<std::uint32_t>(windows1252Character(static_cast<unsigned char>(byte))),
                  qt.toUcs4().front());
        std::string utf8;
        appendUtf8(utf8, one);
        EXPECT_EQ(utf8, qt.toUtf8().toStdString());
    }
}

}  // namespace
}  // namespace invoicedesk
