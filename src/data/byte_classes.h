/*
 * Sorts 64 bytes at a time into six classes, each a 64-bit mask, so that a scanner can work with
 * bit operations instead of testing single bytes. Portable spells the classes out byte by byte;
 * the x86 versions build the same masks from steps of 16, 32 or 64 bytes. Each classify reads a
 * full 64 bytes from its pointer, so a shorter rest of input needs readable bytes behind it. The
 * classes are not exclusive: CR is both a separator and a line end, and a letter may be in none.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Stays undefined on other processors, where the #if below takes it as 0 and only Portable is
// compiled.
#define INVOICEDESK_X86 1
#endif

#include "data/marks.h"

namespace invoicedesk::byte_classes {

// The classes of 64 bytes at once, bit i for byte i, as the archive walk
// reads them: a byte of 32 or less ends a number (and is skipped before
// one), digits, the point and the signs make numbers, FieldEnd ends a field
// and CR a line.
inline constexpr std::size_t Block = 64;
inline constexpr unsigned char LastSeparatorByte = 32;

struct ByteClasses {
    std::uint64_t separator = 0;
    std::uint64_t digit = 0;
    std::uint64_t point = 0;
    std::uint64_t fieldEnd = 0;
    std::uint64_t lineEnd = 0;
    std::uint64_t sign = 0;

    // Makes bit 0 stand for byte `count` of the block. Zeros move in at the top, so the last
    // `count` positions then look like bytes of no class, though nothing is known about them.
    // `count` must be below 64, as a wider shift is undefined.
    ByteClasses shiftedBy(unsigned count) const {
        return {separator >> count, digit >> count, point >> count, fieldEnd >> count, lineEnd >> count, sign >> count};
    }
};

// One way of classifying for each instruction set the walk can use; they
// give the same classes, bit for bit. The wider ones are compiled for their
// own instruction set only and chosen when the processor has it.

struct Portable {
    static ByteClasses classify(const unsigned char* bytes) {
        ByteClasses classes;
        for (std::size_t i = 0; i < Block; ++i) {
            // The one must be 64 bits wide: shifting an int this far would be undefined for the
            // upper bytes.
            const std::uint64_t bit = std::uint64_t{1} << i;
            const unsigned char c = bytes[i];
            if (c <= LastSeparatorByte) classes.separator |= bit;
            if (c >= '0' && c <= '9') classes.digit |= bit;
            if (c == '.') classes.point |= bit;
            if (c == FieldEnd) classes.fieldEnd |= bit;
            if (c == CarriageReturn) classes.lineEnd |= bit;
            if (c == '-' || c == '+') classes.sign |= bit;
        }
        return classes;
    }
};

#if INVOICEDESK_X86

// (The wider ways keep to plain statements: a lambda inside them would be
// compiled without their instruction set.)

struct Sse2 {
    // movemask gives one bit per byte, the lowest for the first. Shifting by the lane's offset
    // puts it in place: byte 5 of the lane at 32 becomes bit 37.
    [[gnu::target("sse2")]] static std::uint64_t mask(__m128i lane, std::size_t at) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(lane))) << at;
    }
    [[gnu::target("sse2")]] static ByteClasses classify(const unsigned char* bytes) {
        constexpr std::size_t Lane = 16;
        const __m128i lastSeparator = _mm_set1_epi8(static_cast<char>(LastSeparatorByte));
        const __m128i zero = _mm_set1_epi8('0');
        const __m128i nine = _mm_set1_epi8(9);
        const __m128i point = _mm_set1_epi8('.');
        const __m128i fieldEnd = _mm_set1_epi8(static_cast<char>(FieldEnd));
        const __m128i lineEnd = _mm_set1_epi8(static_cast<char>(CarriageReturn));
        const __m128i minus = _mm_set1_epi8('-');
        const __m128i plus = _mm_set1_epi8('+');
        ByteClasses classes;
        for (std::size_t at = 0; at < Block; at += Lane) {
            // The unaligned load lets a block start at any address.
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            // The subtraction wraps, so one unsigned comparison with 9 checks both ends of the
            // digit range: '7' gives 7, while '/', just below '0', gives 255.
            const __m128i fromZero = _mm_sub_epi8(v, zero);
            // SSE2 has no unsigned "less or equal" for bytes; v <= 32 holds exactly when min(v,
            // 32) is v. Byte 10 stays 10 and matches, byte 200 becomes 32 and does not. A signed
            // comparison would take bytes from 128 up for separators.
            classes.separator |= mask(_mm_cmpeq_epi8(_mm_min_epu8(v, lastSeparator), v), at);
            classes.digit |= mask(_mm_cmpeq_epi8(_mm_min_epu8(fromZero, nine), fromZero), at);
            classes.point |= mask(_mm_cmpeq_epi8(v, point), at);
            classes.fieldEnd |= mask(_mm_cmpeq_epi8(v, fieldEnd), at);
            classes.lineEnd |= mask(_mm_cmpeq_epi8(v, lineEnd), at);
            classes.sign |= mask(_mm_or_si128(_mm_cmpeq_epi8(v, minus), _mm_cmpeq_epi8(v, plus)), at);
        }
        return classes;
    }
};

// The steps of Sse2 on 32-byte lanes, two to a block.
struct Avx2 {
    [[gnu::target("avx2")]] static std::uint64_t mask(__m256i lane, std::size_t at) {
        // The cast to 32 unsigned bits matters here: byte 31 of the lane lands in the sign bit of
        // movemask's int, and widening that directly would set all the upper 32 bits as well.
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(lane))) << at;
    }
    [[gnu::target("avx2")]] static ByteClasses classify(const unsigned char* bytes) {
        constexpr std::size_t Lane = 32;
        const __m256i lastSeparator = _mm256_set1_epi8(static_cast<char>(LastSeparatorByte));
        const __m256i zero = _mm256_set1_epi8('0');
        const __m256i nine = _mm256_set1_epi8(9);
        const __m256i point = _mm256_set1_epi8('.');
        const __m256i fieldEnd = _mm256_set1_epi8(static_cast<char>(FieldEnd));
        const __m256i lineEnd = _mm256_set1_epi8(static_cast<char>(CarriageReturn));
        const __m256i minus = _mm256_set1_epi8('-');
        const __m256i plus = _mm256_set1_epi8('+');
        ByteClasses classes;
        for (std::size_t at = 0; at < Block; at += Lane) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
            const __m256i fromZero = _mm256_sub_epi8(v, zero);
            classes.separator |= mask(_mm256_cmpeq_epi8(_mm256_min_epu8(v, lastSeparator), v), at);
            classes.digit |= mask(_mm256_cmpeq_epi8(_mm256_min_epu8(fromZero, nine), fromZero), at);
            classes.point |= mask(_mm256_cmpeq_epi8(v, point), at);
            classes.fieldEnd |= mask(_mm256_cmpeq_epi8(v, fieldEnd), at);
            classes.lineEnd |= mask(_mm256_cmpeq_epi8(v, lineEnd), at);
            classes.sign |= mask(_mm256_or_si256(_mm256_cmpeq_epi8(v, minus), _mm256_cmpeq_epi8(v, plus)), at);
        }
        return classes;
    }
};

// One load covers the block, and the comparisons yield 64-bit masks directly, unsigned ones
// included, so neither a loop nor the minimum trick is needed.
struct Avx512 {
    // The byte operations belong to AVX-512BW, so the processor must have both sets before this is
    // called.
    [[gnu::target("avx512f,avx512bw")]] static ByteClasses classify(const unsigned char* bytes) {
        const __m512i v = _mm512_loadu_si512(bytes);
        const __m512i fromZero = _mm512_sub_epi8(v, _mm512_set1_epi8('0'));
        ByteClasses classes;
        classes.separator = _mm512_cmple_epu8_mask(v, _mm512_set1_epi8(static_cast<char>(LastSeparatorByte)));
        classes.digit = _mm512_cmple_epu8_mask(fromZero, _mm512_set1_epi8(9));
        classes.point = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('.'));
        classes.fieldEnd = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(FieldEnd)));
        classes.lineEnd = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(static_cast<char>(CarriageReturn)));
        classes.sign = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('-')) | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('+'));
        return classes;
    }
};

#endif

}  // namespace invoicedesk::byte_classes
