/*
 * Opens loose files for reading, turning the C runtime's failures into a null stream with an error
 * text, and maps the stream's seek origins and 32-bit positions onto fseeko and ftello.
 */
#include "engine/FileInputStream.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <sys/types.h>

namespace engine {

FileInputStream* FileInputStream::open(const std::string& path, std::string* errorText)
{
    // Cleared so that a failure that leaves errno at 0 still reports ENOENT's text.
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (errorText)
            *errorText = std::strerror(errno ? errno : ENOENT);
        return nullptr;
    }
    // A folder opens like a file but cannot be read.
    struct stat info;
    // If fstat itself fails, the file is still returned as a stream.
    if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        if (errorText)
            *errorText = std::strerror(EISDIR);
        return nullptr;
    }
    return new FileInputStream(file);
}

FileInputStream::~FileInputStream()
{
    close();
}

int32_t FileInputStream::read(void* buffer, int32_t count)
{
    if (!file_ || !buffer || count <= 0)
        return 0;
    // Short of count at end of file or on a read error; the two are not told apart here.
    return static_cast<int32_t>(std::fread(buffer, 1, static_cast<std::size_t>(count), file_));
}

bool FileInputStream::close()
{
    if (!file_)
        return false;
    const int result = std::fclose(file_);
    file_ = nullptr;
    return result == 0;
}

bool FileInputStream::seek(int32_t offset, int origin)
{
    if (!file_)
        return false;
    int whence = SEEK_SET;
    switch (origin) {
    case SEEK_FROM_START: whence = SEEK_SET; break;
    case SEEK_FROM_CURRENT: whence = SEEK_CUR; break;
    case SEEK_FROM_END: whence = SEEK_END; break;
    // An unknown origin fails without moving.
    default: return false;
    }
    return fseeko(file_, static_cast<off_t>(offset), whence) == 0;
}

int32_t FileInputStream::tell()
{
    if (!file_)
        return -1;
    const off_t position = ftello(file_);
    // A position past 2,147,483,647 gives -1, as does ftello's own failure.
    if (position < 0 || position > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int32_t>(position);
}

} // namespace engine
