// Reads one JPEG image from an engine input stream into 32-bit surface pixels
// (bytes blue, green, red, alpha 255). Opening reads the header and starts the
// decompression; decode fills a lock. Images are held to the budget of
// ImageLimits.h: size, data long enough for the size, decoder memory and the
// work of progressive scans. A stream that ends early is finished with an
// end-of-image marker and decodes with what the library makes of the rest,
// up to kMaxTruncatedJpegPixels; every other decoding error, and every error
// of the stream, is thrown as engine::Exception (the process goes on).
#pragma once

#include "dxdriver/ImageLimits.h"
#include "engine/InputStream.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"

#include <memory>

namespace dxdriver {

struct JpegReadSession;

class JpegReader {
public:
    // More scans than this in one (progressive) image is treated as an error.
    static constexpr int kMaxScans = 500;

    // Holds a reference to the stream until destroyed. An image over the
    // budget (a side above maxSide, itself at most kMaxImageSide), or one
    // whose data is too short for its size, is refused with engine::Exception.
    explicit JpegReader(engine::InputStream* input, int maxSide = kMaxImageSide);
    ~JpegReader();
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    int getWidth() const;
    int getHeight() const;
    // Warnings the library raised so far (a premature end is one).
    long getWarningCount() const;

    // Writes the rows and columns that the image and the lock share.
    void decode(const engine::SurfaceLock& lock);

private:
    RefPtr<engine::InputStream> input_;
    std::unique_ptr<JpegReadSession> session_;
};

} // namespace dxdriver
