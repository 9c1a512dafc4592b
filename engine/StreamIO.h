// Little-endian integer reads and whole-block reads over any input stream.
// Every multi-byte field of the engine's file formats is little-endian.
#pragma once

#include "engine/InputStream.h"

#include <cstdint>

namespace engine {

// Reads up to count bytes, calling read again after short reads, until count
// bytes arrived or the stream returned 0 (or less). Returns the bytes read.
int32_t readFully(InputStream* stream, void* buffer, int32_t count);

// Each stores the little-endian value (first byte lowest) and returns true when
// every byte arrived; after a short read out holds the bytes that did arrive
// with the missing high bytes 0, and the result is false.
bool readUInt16(InputStream* stream, uint16_t& out);
bool readUInt32(InputStream* stream, uint32_t& out);
bool readUInt64(InputStream* stream, uint64_t& out);

} // namespace engine
