// MD5 as published in RFC 1321, except that the four state words start from a
// seed chosen by the caller: the archive and the saved-data store each keep
// their own seed, so their digests differ from plain MD5 and from each other.
// These digests detect damaged or altered data; they are not a security measure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct Md5Seed {
    uint32_t words[4];
};

// The RFC's own initial state: with it the functions compute plain MD5.
constexpr Md5Seed kMd5StandardSeed = {{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u}};

struct Md5Context {
    uint64_t bitCount = 0;
    uint32_t state[4] = {};
    unsigned char buffer[64] = {};
    unsigned char digest[16] = {};
};

void md5Init(Md5Context& context, const Md5Seed& seed);
void md5Update(Md5Context& context, const void* data, std::size_t size);
// Pads, appends the bit count and stores the 16-byte result in context.digest.
void md5Final(Md5Context& context);
// One 64-byte block into the four state words.
void md5Transform(uint32_t state[4], const unsigned char block[64]);

// The digest of a byte block in one call.
void md5Digest(const Md5Seed& seed, const void* data, std::size_t size, unsigned char out[16]);
// 32 lower-case hex digits.
std::string md5Hex(const unsigned char digest[16]);

} // namespace engine
