/*
 * Computes an MD5 digest in one call over data already in memory. Md5Digest feeds the complete
 * 64-byte blocks straight from the input, then pads the remainder in a local buffer and feeds that
 * as one or two further blocks. Feed updates the running state, so the blocks must go in from
 * first to last. The four state words, written low byte first, are the digest.
 */
#include "framework/foundation/md5.hpp"

#include <bit>
#include <cstring>

namespace Vantorel {
namespace {

/// The state of a digest: four words, fed 64 bytes at a time.
struct Md5State {
    // The starting values MD5 prescribes; with others the digest would match no other
    // implementation.
    uint32_t a = 0x67452301;
    uint32_t b = 0xefcdab89;
    uint32_t c = 0x98badcfe;
    uint32_t d = 0x10325476;
};

/// Per-step shifts and the sines' constants, floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kShift[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                                 14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                                 4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Built byte by byte, so neither the machine's byte order nor the alignment of the input matters:
// 01 02 03 04 gives 0x04030201.
uint32_t LittleEndianWord(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

void Feed(Md5State& state, const uint8_t* block) {
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = LittleEndianWord(block + 4 * i);
    }
    uint32_t a = state.a;
    uint32_t b = state.b;
    uint32_t c = state.c;
    uint32_t d = state.d;
    // Four rounds of 16 steps, each round with its own mixing function and order of words. Step 16
    // takes word (5 * 16 + 1) % 16 = 1, step 32 takes word 5 and step 48 word 0.
    for (int i = 0; i < 64; ++i) {
        uint32_t mixed = 0;
        int word = 0;
        if (i < 16) {
            mixed = (b & c) | (~b & d);
            word = i;
        } else if (i < 32) {
            mixed = (d & b) | (~d & c);
            word = (5 * i + 1) % 16;
        } else if (i < 48) {
            mixed = b ^ c ^ d;
            word = (3 * i + 5) % 16;
        } else {
            mixed = c ^ (b | ~d);
            word = (7 * i) % 16;
        }
        // Computed before the variables move along, since it needs the old a and b. The sums wrap
        // at 32 bits, as the algorithm requires.
        const uint32_t next = b + std::rotl(a + mixed + kSine[i] + words[word], static_cast<int>(kShift[i]));
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state.a += a;
    state.b += b;
    state.c += c;
    state.d += d;
}

}  // namespace

std::array<uint8_t, 16> Md5Digest(std::string_view data) {
    Md5State state;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    // Rounded down to full blocks: of 130 bytes, 128 are fed here and 2 go into the tail.
    size_t whole = data.size() / 64 * 64;
    for (size_t at = 0; at < whole; at += 64) {
        Feed(state, bytes + at);
    }
    // The tail, a one bit, zeros to 56 bytes of the last block and the length in bits.
    uint8_t tail[128] = {};
    const size_t left = data.size() - whole;
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (left > 0) {
        std::memcpy(tail, bytes + whole, left);
    }
    tail[left] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 bytes after the data. With 55 left they just
    // fill one block; with 56 a second is needed.
    const size_t tailSize = left < 56 ? 64 : 128;
    const uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
    for (int i = 0; i < 8; ++i) {
        tail[tailSize - 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    for (size_t at = 0; at < tailSize; at += 64) {
        Feed(state, tail + at);
    }
    std::array<uint8_t, 16> digest{};
    const uint32_t words[4] = {state.a, state.b, state.c, state.d};
    for (int i = 0; i < 16; ++i) {
        digest[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
    }
    return digest;
}

}  // namespace Vantorel
