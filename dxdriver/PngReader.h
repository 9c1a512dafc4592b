// Reads one PNG image from an engine input stream into 32-bit surface pixels
// (bytes blue, green, red, alpha). Opening reads the signature and the header;
// then exactly one of the three decoders runs: the whole image with its alpha,
// the colour only (for images whose alpha comes from a separate mask), or a
// mask's last channel into the alpha bytes. Every failure, including libpng's
// own errors and errors of the stream, is thrown as engine::Exception.
#pragma once

#include "dxdriver/ImageLimits.h"
#include "engine/InputStream.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"

#include <memory>

namespace dxdriver {

struct PngReadSession;

class PngReader {
public:
    // Holds a reference to the stream until destroyed. An image over the
    // budget (a side above maxSide, itself at most kMaxImageSide), or one
    // whose data is too short for its size, is refused with engine::Exception.
    explicit PngReader(engine::InputStream* input, int maxSide = kMaxImageSide);
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    int getWidth() const;
    int getHeight() const;
    int getColorType() const;  // the header's colour type (PNG_COLOR_TYPE_*)
    int getBitDepth() const;
    bool isInterlaced() const;
    // 2 when the colour type has an alpha channel, else 0.
    int alphaMode() const;

    // The lock must cover exactly the image's width and height. Each pixel
    // gets the file's colour and its alpha, or 255 when it has none (a palette
    // or grey image with a transparency chunk keeps that transparency).
    void readRgba(const engine::SurfaceLock& lock);
    // The same with every alpha byte 255: the colour of an image whose alpha
    // comes from a mask.
    void readRgb(const engine::SurfaceLock& lock);
    // The last channel of each mask pixel (its alpha, else its grey level,
    // colour being turned to grey) becomes the alpha byte of the surface pixel
    // at the same place. Only the rows and columns that the mask and the lock
    // share are written.
    void readMaskAlpha(const engine::SurfaceLock& lock);

private:
    void beginDecode();

    RefPtr<engine::InputStream> input_;
    std::unique_ptr<PngReadSession> session_;
};

} // namespace dxdriver
