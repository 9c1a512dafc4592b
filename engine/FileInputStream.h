// A seekable input stream over a loose file, read through the C runtime.
#pragma once

#include "engine/RandomAccessInputStream.h"

#include <cstdio>
#include <string>

namespace engine {

class FileInputStream : public RandomAccessInputStream {
public:
    // Opens the path with "rb"; null on failure, with the C runtime's text for
    // the error in errorText when given.
    static FileInputStream* open(const std::string& path, std::string* errorText = nullptr);

    // Takes ownership of an open file (may be null: a closed stream).
    explicit FileInputStream(std::FILE* file) : file_(file) {}
    ~FileInputStream() override;
    FileInputStream(const FileInputStream&) = delete;
    FileInputStream& operator=(const FileInputStream&) = delete;

    // 0 once closed.
    int32_t read(void* buffer, int32_t count) override;
    // False when not open; otherwise whether the runtime's close succeeded.
    bool close() override;
    bool seek(int32_t offset, int origin) override;
    // -1 when closed or when the position does not fit in 32 bits.
    int32_t tell() override;

    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

} // namespace engine
