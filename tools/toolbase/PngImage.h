// An 8-bit image in memory (grey, RGB or RGBA, rows top to bottom) that the
// content tools read from and write to PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

class PngImage {
public:
    enum class Format { Grey = 1, Rgb = 3, Rgba = 4 };

    PngImage() = default;
    // A zero-filled image; throws std::invalid_argument for a size below 1
    // or above 16384 on either side.
    PngImage(int width, int height, Format format);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int channels() const { return static_cast<int>(format_); }
    bool empty() const { return width_ == 0 || height_ == 0; }

    uint8_t* pixel(int x, int y) { return &pixels_[index(x, y)]; }
    const uint8_t* pixel(int x, int y) const { return &pixels_[index(x, y)]; }
    std::vector<uint8_t>& bytes() { return pixels_; }
    const std::vector<uint8_t>& bytes() const { return pixels_; }

    // Reads any PNG (palette, grey, 16-bit, interlaced, with or without
    // transparency) as 8-bit RGBA; alpha is 255 where the file has none.
    // Throws std::runtime_error naming the file on any failure.
    static PngImage load(const std::string& path);

    // Writes the image as an 8-bit PNG of its own format, with no chunks
    // beyond the image data, so equal images give equal files.
    // Throws std::runtime_error naming the file on any failure.
    void save(const std::string& path) const;

private:
    size_t index(int x, int y) const
    {
        return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
               static_cast<size_t>(channels());
    }

    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::Rgba;
    std::vector<uint8_t> pixels_;
};

} // namespace tools
