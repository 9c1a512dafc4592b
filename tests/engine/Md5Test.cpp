/*
 * Checks an MD5 routine that starts from a chosen seed. With kMd5StandardSeed it must give the
 * standard test digests, feeding data in pieces must give the same digest as a single call, and
 * kArchiveDigestSeed must give a different result. md5Digest is the one-shot form. md5Init,
 * md5Update and md5Final run in that order on one Md5Context, and the result is read from its
 * digest field.
 */
#include "engine/ArchiveFormat.h"
#include "engine/Md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hashes the text in one call into 16 bytes and returns them as lowercase hex, the form the
// expected digests use.
std::string hexOf(const engine::Md5Seed& seed, const std::string& text)
{
    unsigned char digest[16];
    engine::md5Digest(seed, text.data(), text.size(), digest);
    return engine::md5Hex(digest);
}

TEST(Md5, StandardSeedGivesTheRfcTestSuite)
{
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexOf(engine::kMd5StandardSeed, c.text), c.digest) << c.text;
}

TEST(Md5, PiecewiseUpdatesEqualOneCall)
{
    std::string text;
    // 1000 bytes of i * 7 cut to char. Steps of 63, 64 and 65 put the piece edges just before, on
    // and just after a 64-byte block boundary.
    for (int i = 0; i < 1000; ++i)
        text += static_cast<char>(i * 7);
    const std::string whole = hexOf(engine::kArchiveDigestSeed, text);
    for (std::size_t step : {1u, 3u, 63u, 64u, 65u, 200u}) {
        engine::Md5Context md5;
        engine::md5Init(md5, engine::kArchiveDigestSeed);
        for (std::size_t at = 0; at < text.size(); at += step)
            engine::md5Update(md5, text.data() + at, std::min(step, text.size() - at));
        engine::md5Final(md5);
        EXPECT_EQ(engine::md5Hex(md5.digest), whole) << "step " << step;
    }
}

TEST(Md5, ArchiveSeedDiffersFromPlainMd5)
{
    EXPECT_NE(hexOf(engine::kArchiveDigestSeed, "abc"), hexOf(engine::kMd5StandardSeed, "abc"));
}

} // namespace
