// Writes a whole file through the C runtime ("w+b": created or truncated).
#pragma once

#include "engine/Object.h"
#include "engine/Writer.h"

#include <cstdio>
#include <string>

namespace engine {

class FileWriter : public Object, public Writer {
public:
    // Throws engine::Exception "Unable to open file" when the file cannot be opened.
    explicit FileWriter(const std::string& path);
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void close() override;
    int32_t write(const void* buffer, int32_t count) override;
    void flush() override;

    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

} // namespace engine
