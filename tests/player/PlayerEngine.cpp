/*
 * Keeps the player's log and frames: each logged text is appended and flushed to the log file,
 * then split under the mutex into complete lines that takeNewLines hands out once; drawFrame draws
 * into a back surface kept at the engine's size.
 */
#include "tests/player/PlayerEngine.h"

#include "dxdriver/RegistryKey.h"
#include "engine/StringUtil.h"

#include <cstdlib>

namespace player {

PlayerEngine::PlayerEngine(const std::string& logFile)
{
    setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
    // A file that cannot be opened leaves file_ null; the lines still reach the player.
    file_ = std::fopen(logFile.c_str(), "ab");
}

PlayerEngine::~PlayerEngine()
{
    if (file_)
        std::fclose(file_);
}

void PlayerEngine::vlog(const char* format, va_list args)
{
    if (!isLogging())
        return;
    const std::string text = vformatString(format, args);
    std::lock_guard<std::mutex> guard(lock_);
    if (file_) {
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fflush(file_);
    }
    partial_ += text;
    std::size_t start = 0;
    // For "a\nb": "a" is kept, start becomes 2, and "b" waits in partial_ for its newline.
    for (std::size_t end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n', start)) {
        std::string line = partial_.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(std::move(line));
        start = end + 1;
    }
    partial_.erase(0, start);
}

void PlayerEngine::drawFrame()
{
    // A size change replaces the surface, so what earlier frames drew is gone.
    if (!back_ || back_->getWidth() != getWidth() || back_->getHeight() != getHeight())
        back_ = createSurface(getWidth(), getHeight());
    engine::DrawContext* context = frameDrawing_.begin(back_.get());
    drawSignal.emit(context);
    frameDrawing_.finish(back_.get());
    context->release();
}

std::vector<std::string> PlayerEngine::takeNewLines()
{
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> lines;
    // The swap empties lines_, so no line is handed out twice.
    lines.swap(lines_);
    return lines;
}

} // namespace player
