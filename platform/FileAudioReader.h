// An AudioReader over a file on disk.
#pragma once

#include "platform/AudioReader.h"

#include <cstdio>
#include <memory>
#include <string>

namespace plat {

class FileAudioReader : public AudioReader {
public:
    // Null with *error set when the file cannot be opened or is not a regular file.
    static std::unique_ptr<FileAudioReader> open(const std::string& path, std::string* error);
    ~FileAudioReader() override;

    size_t read(void* buffer, size_t bytes) override;
    bool seek(int64_t offset, int origin) override;
    int64_t tell() const override;
    int64_t size() const override;

private:
    FileAudioReader(std::FILE* file, int64_t size) : file_(file), size_(size) {}
    std::FILE* file_;
    int64_t size_;
    int64_t position_ = 0;
};

} // namespace plat
