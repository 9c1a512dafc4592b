// Writes 32-bit surface pixels (bytes blue, green, red, alpha) as an 8-bit RGBA
// PNG image to an engine writer. libpng's errors and the writer's exceptions
// are thrown as engine::Exception.
#pragma once

#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "engine/Writer.h"

#include <memory>

namespace dxdriver {

struct PngWriteSession;

class PngWriter {
public:
    // Holds a reference to the output until closed or destroyed.
    explicit PngWriter(engine::Writer* output);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // One whole image of the lock's size, not interlaced, with a black
    // background chunk. With opaque set every alpha byte is written as 255
    // (a picture of the display, whose alpha bytes mean nothing).
    void write(const engine::SurfaceLock& lock, bool opaque = false);
    // Frees the libpng structures and drops the output; the output itself is
    // not closed.
    void close();

private:
    RefPtr<engine::Writer> output_;
    std::unique_ptr<PngWriteSession> session_;
};

} // namespace dxdriver
