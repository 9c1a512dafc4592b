/*
 * Owns one FILE opened for writing; close may be called repeatedly and also runs from the
 * destructor, and write returns the byte count fwrite reports.
 */
#include "engine/FileWriter.h"

#include "engine/Exception.h"

namespace engine {

FileWriter::FileWriter(const std::string& path)
{
    file_ = std::fopen(path.c_str(), "w+b");
    if (!file_)
        throw Exception("Unable to open file");
}

FileWriter::~FileWriter()
{
    close();
}

void FileWriter::close()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

int32_t FileWriter::write(const void* buffer, int32_t count)
{
    // A null buffer or a count of zero or less writes nothing and returns 0.
    if (!file_ || !buffer || count <= 0)
        return 0;
    return static_cast<int32_t>(std::fwrite(buffer, 1, static_cast<std::size_t>(count), file_));
}

void FileWriter::flush()
{
    if (file_)
        std::fflush(file_);
}

} // namespace engine
