/*
 * Reads a regular file through stdio while tracking the position itself. The size comes from fstat
 * once at open, read adds the bytes actually read, and seek checks its target against that size
 * before moving. The reader owns the FILE and closes it when destroyed.
 */
#include "platform/FileAudioReader.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace plat {

std::unique_ptr<FileAudioReader> FileAudioReader::open(const std::string& path, std::string* error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (error)
            *error = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    // Directories and devices are refused, so size_ is a real byte count that seek can check
    // against.
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(file);
        if (error)
            *error = path + " is not a regular file";
        return nullptr;
    }
    return std::unique_ptr<FileAudioReader>(new FileAudioReader(file, int64_t(st.st_size)));
}

FileAudioReader::~FileAudioReader()
{
    std::fclose(file_);
}

size_t FileAudioReader::read(void* buffer, size_t bytes)
{
    const size_t n = std::fread(buffer, 1, bytes, file_);
    // A short read at end of file advances only by the bytes read.
    position_ += int64_t(n);
    return n;
}

bool FileAudioReader::seek(int64_t offset, int origin)
{
    int64_t target;
    switch (origin) {
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        // An overflow of position plus offset fails instead of wrapping to a wrong target.
        if (__builtin_add_overflow(position_, offset, &target))
            return false;
        break;
    case SEEK_END:
        if (__builtin_add_overflow(size_, offset, &target))
            return false;
        break;
    default:
        return false;
    }
    // Seeking to exactly size_ is allowed (end of file); anything beyond is refused, so tell stays
    // within 0 to size.
    if (target < 0 || target > size_)
        return false;
    // Always seeks from the start with the checked absolute target. position_ changes only if this
    // succeeds, so it keeps matching the file.
    if (fseeko(file_, off_t(target), SEEK_SET) != 0)
        return false;
    position_ = target;
    return true;
}

int64_t FileAudioReader::tell() const
{
    return position_;
}

int64_t FileAudioReader::size() const
{
    return size_;
}

} // namespace plat
