#include "ui/qt/codec.h"

#include <QList>
#include <QStringDecoder>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace invoicedesk {
namespace {

constexpr int ByteCount = 256;
constexpr char ReplacementByte = '?';

// The 256 characters of the code page and their inverse, built once from
// Qt's own converter and never changed afterwards.
struct CodePageTable {
    std::array<char16_t, ByteCount> characterOf{};
    std::unordered_map<char32_t, unsigned char> byteOf;

    CodePageTable() {
        QStringDecoder decoder("windows-1252", QStringDecoder::Flag::Stateless);
        if (!decoder.isValid()) {
            std::fputs("Invoice Desk: this Qt has no windows-1252 converter\n", stderr);
            std::abort();
        }
        for (int byte = 0; byte < ByteCount; ++byte) {
            const char in = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&in, 1));
            // A byte the converter leaves undefined stands for the C1 control
            // character of the same value, as the code page's best-fit table has it.
            const bool defined = decoded.size() == 1 && decoded.front() != QChar::ReplacementCharacter;
            characterOf[byte] = defined ? decoded.front().unicode() : static_cast<char16_t>(byte);
            byteOf.emplace(characterOf[byte], static_cast<unsigned char>(byte));
        }
    }
};

const CodePageTable& table() {
    static const CodePageTable instance;
    return instance;
}

}  // namespace

QString fromWindows1252(std::string_view bytes) {
    const CodePageTable& t = table();
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) text.append(QChar(t.characterOf[static_cast<unsigned char>(c)]));
    return text;
}

std::optional<unsigned char> windows1252Byte(char32_t character) {
    const CodePageTable& t = table();
    const auto found = t.byteOf.find(character);
    if (found == t.byteOf.end()) return std::nullopt;
    return found->second;
}

std::string toWindows1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (char32_t character : text.toUcs4()) {
        const auto byte = windows1252Byte(character);
        bytes.push_back(byte ? static_cast<char>(*byte) : ReplacementByte);
    }
    return bytes;
}

bool isWindows1252(const QString& text) {
    for (char32_t character : text.toUcs4()) {
        if (!windows1252Byte(character)) return false;
    }
    return true;
}

}  // namespace invoicedesk
