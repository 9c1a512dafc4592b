// The resource archive's file layout, shared by the reader (ArchiveLoader) and
// the writer (tools/safpack). All integers are little-endian.
//
//   header (12 bytes): magic "FFAS" (0x53414646), version 1, reserved 0, TOC offset
//   TOC: version 1, reserved 0, 16-byte TOC digest, entry count (signed, >= 1),
//        then the entries back to back
//   entry: data offset, data size, 16-byte data digest, name length n
//          (counting the NUL, 1..256), the name and its NUL
//
// The TOC digest covers the TOC from its entry count to the end of its last
// entry, as stored. Both digests are MD5 started from kArchiveDigestSeed: an
// integrity check that catches damaged or altered files, not a security measure.
#pragma once

#include "engine/Md5.h"

#include <cstdint>

namespace engine {

constexpr uint32_t kArchiveMagic = 0x53414646u;
constexpr uint16_t kArchiveVersion = 1;
constexpr uint16_t kArchiveTocVersion = 1;
constexpr uint32_t kArchiveHeaderSize = 12;
// TOC version, reserved word and TOC digest, before the entry count.
constexpr uint32_t kArchiveTocPrefixSize = 20;
constexpr uint32_t kArchiveTocHeaderSize = 24;
// Offset, size, digest and name length, before the name.
constexpr uint32_t kArchiveEntryFixedSize = 26;
// Longest stored name, its terminating NUL included.
constexpr uint32_t kArchiveMaxNameLength = 256;
// The smallest entry: the fixed fields and a name of just its NUL.
constexpr uint32_t kArchiveMinEntrySize = kArchiveEntryFixedSize + 1;

// The one seed of both archive digests (the TOC's and every entry's).
constexpr Md5Seed kArchiveDigestSeed = {{0xd953483bu, 0x3d1f0439u, 0x0d74d323u, 0x26529f5fu}};

} // namespace engine
