/*
 * Computes an MD5 digest from a starting state the caller gives. md5Init loads the four state
 * words from the seed and clears the buffers, md5Update feeds bytes through 64-byte blocks and
 * keeps any partial block in the context, and md5Final pads, appends the bit length and writes the
 * 16-byte digest. md5Digest runs the three in that order, and md5Hex renders a digest as text.
 */
#include "engine/Md5.h"

#include <cstring>

namespace engine {

namespace {

// floor(|sin(i + 1)| * 2^32) for i = 0..63.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation amounts, four per round.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

inline uint32_t rotateLeft(uint32_t x, int n)
{
    // n always comes from kShift, 4 to 23, so neither shift reaches 32.
    return (x << n) | (x >> (32 - n));
}

} // namespace

void md5Init(Md5Context& context, const Md5Seed& seed)
{
    context.bitCount = 0;
    for (int i = 0; i < 4; ++i)
        context.state[i] = seed.words[i];
    std::memset(context.buffer, 0, sizeof context.buffer);
    std::memset(context.digest, 0, sizeof context.digest);
}

void md5Transform(uint32_t state[4], const unsigned char block[64])
{
    uint32_t x[16];
    // Each 32-bit word is assembled little-endian from four block bytes.
    for (int i = 0; i < 16; ++i)
        x[i] = static_cast<uint32_t>(block[i * 4]) | static_cast<uint32_t>(block[i * 4 + 1]) << 8 |
               static_cast<uint32_t>(block[i * 4 + 2]) << 16 |
               static_cast<uint32_t>(block[i * 4 + 3]) << 24;

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        uint32_t f = 0;
        int k = 0;
        switch (round) {
        case 0: f = (b & c) | (~b & d); k = i; break;
        // For step 17 the word index is (5 * 17 + 1) % 16 = 6.
        case 1: f = (b & d) | (c & ~d); k = (5 * i + 1) % 16; break;
        case 2: f = b ^ c ^ d; k = (3 * i + 5) % 16; break;
        default: f = c ^ (b | ~d); k = (7 * i) % 16; break;
        }
        const uint32_t next = b + rotateLeft(a + f + kSine[i] + x[k], kShift[round][i % 4]);
        // The four registers rotate one place per step, the new value going into b.
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void md5Update(Md5Context& context, const void* data, std::size_t size)
{
    if (!data || size == 0)
        return;
    const auto* in = static_cast<const unsigned char*>(data);
    // Bytes already waiting in the buffer: after 100 bytes, bitCount is 800 and used is 36, so 28
    // more complete the block.
    std::size_t used = static_cast<std::size_t>((context.bitCount >> 3) & 63);
    context.bitCount += static_cast<uint64_t>(size) << 3;

    if (used) {
        const std::size_t room = 64 - used;
        if (size < room) {
            std::memcpy(context.buffer + used, in, size);
            return;
        }
        std::memcpy(context.buffer + used, in, room);
        md5Transform(context.state, context.buffer);
        in += room;
        size -= room;
    }
    while (size >= 64) {
        md5Transform(context.state, in);
        in += 64;
        size -= 64;
    }
    if (size)
        std::memcpy(context.buffer, in, size);
}

void md5Final(Md5Context& context)
{
    unsigned char length[8];
    // The length is captured before padding, because md5Update adds the padding to bitCount.
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(context.bitCount >> (8 * i));

    static const unsigned char kPadding[64] = {0x80};
    const std::size_t used = static_cast<std::size_t>((context.bitCount >> 3) & 63);
    // Padding brings the byte count to 56 modulo 64, leaving room for the 8 length bytes: 10
    // buffered bytes get 46, and 60 get 60, spilling into one more block.
    const std::size_t padding = used < 56 ? 56 - used : 120 - used;
    md5Update(context, kPadding, padding);
    md5Update(context, length, 8);

    // The state words are written out little-endian.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            context.digest[i * 4 + j] = static_cast<unsigned char>(context.state[i] >> (8 * j));
}

void md5Digest(const Md5Seed& seed, const void* data, std::size_t size, unsigned char out[16])
{
    Md5Context context;
    md5Init(context, seed);
    md5Update(context, data, size);
    md5Final(context);
    std::memcpy(out, context.digest, 16);
}

std::string md5Hex(const unsigned char digest[16])
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (int i = 0; i < 16; ++i) {
        // High nibble first, two lowercase characters per byte.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

} // namespace engine
