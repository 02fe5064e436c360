#include "ui/prompt_text.h"

#include <algorithm>
#include <array>

#include "data/marks.h"

namespace invoicedesk {
namespace {

// Bytes below this one are control characters.
constexpr unsigned char FirstPrintableByte = 32;
constexpr unsigned char DeleteByte = 127;
// The bytes of 128..159 to which Windows-1252 gives no character.
constexpr std::array<unsigned char, 5> UndefinedBytes = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool isStorableByte(unsigned char byte) {
    if (byte < FirstPrintableByte || byte == DeleteByte) return false;
    if (byte == FieldEnd || byte == RecordMark || byte == EndMark) return false;
    return std::find(UndefinedBytes.begin(), UndefinedBytes.end(), byte) == UndefinedBytes.end();
}

}  // namespace

bool isStorablePromptText(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return isStorableByte(static_cast<unsigned char>(byte)); });
}

}  // namespace invoicedesk
