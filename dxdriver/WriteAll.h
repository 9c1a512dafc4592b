// Writing a whole buffer to a file descriptor.
#pragma once

#include <cstddef>

namespace dxdriver {

// Writes the size bytes at data to fd, going on after short and interrupted
// writes; false when a write fails or writes nothing. It only calls write(),
// so the crash log may use it from a signal handler.
bool writeAll(int fd, const void* data, std::size_t size);

} // namespace dxdriver
