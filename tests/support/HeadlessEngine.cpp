/*
 * Acts as an engine with no window for tests. It collects log text, message boxes, cursor pushes
 * and the quit call for later checks. Surfaces are TestSurfaces unless a loader is set, and keys,
 * draw contexts and store keeping come from settable functions. Files resolve against a base
 * directory with case-insensitive lookup. ScopedHeadlessEngine installs a fresh one as the process
 * engine and puts the previous one back afterwards.
 */
#include "tests/support/HeadlessEngine.h"

#include "engine/FileInputStream.h"
#include "engine/PathLookup.h"
#include "tests/support/TestSurface.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testsupport {

HeadlessEngine::HeadlessEngine() : mainThread_(std::this_thread::get_id())
{
    const char* echo = std::getenv("VH_TEST_LOG");
    // Echo is on when VH_TEST_LOG is set to anything except "" or "0".
    echoLog_ = echo && *echo && std::strcmp(echo, "0") != 0;
    // Real bitmap fonts, so that tests load the descriptions they write.
    setFontFactory(&engine::Font::create);
}

HeadlessEngine::~HeadlessEngine()
{
    releaseCoreResources();
}

std::string HeadlessEngine::resolveFileName(const std::string& path) const
{
    const std::string normal = engine::toForwardSlashes(path);
    // Absolute paths pass through unchanged. With base "data", "img/a.png" gives "data/img/a.png";
    // a base of "data/" gives the same without a doubled slash.
    if (baseDirectory_.empty() || (!normal.empty() && normal[0] == '/'))
        return normal;
    if (baseDirectory_.back() == '/')
        return baseDirectory_ + normal;
    return baseDirectory_ + "/" + normal;
}

std::string HeadlessEngine::getLog() const
{
    // The log and message-box lists are guarded because vlog and showMessageBox may run on other
    // threads. The getters return copies taken under the lock.
    std::lock_guard<std::mutex> guard(logLock_);
    return log_;
}

void HeadlessEngine::clearLog()
{
    std::lock_guard<std::mutex> guard(logLock_);
    log_.clear();
}

bool HeadlessEngine::logContains(const std::string& text) const
{
    std::lock_guard<std::mutex> guard(logLock_);
    return log_.find(text) != std::string::npos;
}

std::vector<HeadlessEngine::MessageBoxRecord> HeadlessEngine::getMessageBoxes() const
{
    std::lock_guard<std::mutex> guard(boxLock_);
    return boxes_;
}

void HeadlessEngine::clearMessageBoxes()
{
    std::lock_guard<std::mutex> guard(boxLock_);
    boxes_.clear();
}

void HeadlessEngine::setSurfaceLoader(SurfaceLoader loader)
{
    std::lock_guard<std::mutex> guard(surfaceLoaderLock_);
    surfaceLoader_ = std::move(loader);
}

void HeadlessEngine::setImageSize(const std::string& name, int width, int height)
{
    std::lock_guard<std::mutex> guard(surfaceLoaderLock_);
    imageSizes_[name] = {width, height};
}

void HeadlessEngine::setPersistKeyFactories(RootKeyFactory root, ChildKeyFactory child)
{
    rootKeyFactory_ = std::move(root);
    childKeyFactory_ = std::move(child);
}

void HeadlessEngine::setProductStrings(const std::string& name, const std::string& version,
                                       const std::string& specialBuild)
{
    productName_ = name;
    productVersion_ = version;
    specialBuild_ = specialBuild;
}

void HeadlessEngine::setSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void HeadlessEngine::emitUpdate(float timeStep)
{
    engine::UpdateContext context;
    context.timeStep = timeStep;
    // The post-increment numbers the first update with the starting frame number.
    context.frameNumber = frameNumber_++;
    context.root = root_;
    context.detailLevel = getDetailLevel();
    // Converts seconds to 65535 ticks per second, truncating. For example, 0.02 gives 1310, which
    // is pushed onto the frame-interval ring and added to ticks_.
    const int64_t ticks = static_cast<int64_t>(static_cast<double>(timeStep) * 65535.0);
    getTimingRing(kFrameIntervalRing)->push(ticks);
    ticks_ += ticks;
    updateSignal.emit(&context);
}

bool HeadlessEngine::createDisplay(bool fullScreen)
{
    hasDisplay_ = true;
    fullScreen_ = fullScreen;
    return fullScreen_;
}

void HeadlessEngine::setFullScreen(bool fullScreen)
{
    // The mode changes only after createDisplay has run.
    if (hasDisplay_)
        fullScreen_ = fullScreen;
}

engine::Surface* HeadlessEngine::loadSurface(const std::string& name)
{
    // The loader and size are copied under the lock and used after it is released, so a loader
    // that calls setImageSize does not block on the same mutex.
    SurfaceLoader loader;
    std::pair<int, int> size{0, 0};
    {
        std::lock_guard<std::mutex> guard(surfaceLoaderLock_);
        loader = surfaceLoader_;
        auto it = imageSizes_.find(name);
        if (it != imageSizes_.end())
            size = it->second;
    }
    // The count also includes loads served by a custom loader. Without one, an unregistered name
    // gets a 0x0 TestSurface.
    ++surfaceLoads_;
    if (loader)
        return loader(name, false);
    return new TestSurface(size.first, size.second, name);
}

engine::Surface* HeadlessEngine::loadFileSurface(const std::string& name)
{
    SurfaceLoader loader;
    std::pair<int, int> size{0, 0};
    {
        std::lock_guard<std::mutex> guard(surfaceLoaderLock_);
        loader = surfaceLoader_;
        auto it = imageSizes_.find(name);
        if (it != imageSizes_.end())
            size = it->second;
    }
    ++surfaceLoads_;
    // The same path as loadSurface, except that the loader receives true.
    if (loader)
        return loader(name, true);
    return new TestSurface(size.first, size.second, name);
}

engine::Surface* HeadlessEngine::createSurface(int width, int height)
{
    // A width or height of zero or less gives a default TestSurface.
    if (width > 0 && height > 0)
        return new TestSurface(width, height);
    return new TestSurface();
}

engine::DrawContext* HeadlessEngine::createDrawContext(engine::Surface* target)
{
    return drawContextFactory_ ? drawContextFactory_(target) : nullptr;
}

bool HeadlessEngine::platformFileExists(const std::string& path)
{
    return !engine::findPathIgnoringCase(resolveFileName(path), true).empty();
}

engine::RandomAccessInputStream* HeadlessEngine::platformOpenFile(const std::string& path)
{
    const std::string full = resolveFileName(path);
    // If the case-insensitive lookup finds nothing, the resolved path is opened anyway, so the
    // error text comes from the failed open.
    std::string found = engine::findPathIgnoringCase(full);
    std::string error;
    engine::FileInputStream* stream = engine::FileInputStream::open(found.empty() ? full : found, &error);
    if (!stream)
        debugPrint("Failed to open file: \"%s\" (%s)\n", full.c_str(), error.c_str());
    return stream;
}

engine::UrlConnection* HeadlessEngine::openUrl(const std::string&)
{
    return nullptr;
}

std::string HeadlessEngine::loadString(unsigned int)
{
    return std::string();
}

std::string HeadlessEngine::vformatMessage(const char* text, va_list args)
{
    // Numbered inserts %1..%9, each a text argument; "%%" is a percent sign.
    std::vector<const char*> values;
    std::string source = text ? text : "";
    int highest = 0;
    // Only the highest insert number decides how many arguments are read. For example, "%2 and %1,
    // 100%%" with "a" and "b" reads two and gives "b and a, 100%".
    for (std::size_t i = 0; i + 1 < source.size(); ++i)
        if (source[i] == '%' && source[i + 1] >= '1' && source[i + 1] <= '9')
            highest = std::max(highest, source[i + 1] - '0');
    va_list copy;
    // Reads from a copy, so the caller's va_list is not advanced.
    va_copy(copy, args);
    for (int i = 0; i < highest; ++i)
        values.push_back(va_arg(copy, const char*));
    va_end(copy);
    std::string out;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '%' && i + 1 < source.size()) {
            const char next = source[i + 1];
            if (next >= '1' && next <= '9') {
                const char* value = values[static_cast<std::size_t>(next - '1')];
                out += value ? value : "";
                ++i;
                continue;
            }
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        // "%0", any other '%' pair and a trailing '%' are copied unchanged.
        out += source[i];
    }
    return out;
}

engine::PersistKey* HeadlessEngine::openChildKey(engine::PersistKey* parent, const std::string& name)
{
    return childKeyFactory_ ? childKeyFactory_(parent, name) : nullptr;
}

engine::PersistKey* HeadlessEngine::openRootKey(int root, const std::string& path)
{
    return rootKeyFactory_ ? rootKeyFactory_(root, path) : nullptr;
}

engine::StoreKeeping HeadlessEngine::keepUnusableStore(int root, std::string& storePath, std::string& keptPath,
                                                      std::string& error)
{
    // Without a keeper set, the base Engine behaviour applies.
    if (!storeKeeper_)
        return engine::Engine::keepUnusableStore(root, storePath, keptPath, error);
    return storeKeeper_(root, storePath, keptPath, error);
}

engine::Thread* HeadlessEngine::createThread(engine::Runnable*)
{
    return nullptr;
}

void HeadlessEngine::vlog(const char* format, va_list args)
{
    // When logging is off, the text is dropped before formatting. Formatting happens outside the
    // lock so the lock is held only for the append.
    if (!logging_)
        return;
    const std::string text = vformatString(format, args);
    std::lock_guard<std::mutex> guard(logLock_);
    log_ += text;
    if (echoLog_)
        std::fputs(text.c_str(), stderr);
}

void HeadlessEngine::showMessageBox(const std::string& caption, const std::string& text)
{
    std::lock_guard<std::mutex> guard(boxLock_);
    boxes_.push_back({caption, text});
}

std::string HeadlessEngine::getSystemErrorText(int code)
{
    return std::strerror(code);
}

void HeadlessEngine::saveScreenshot(const std::string& prefix)
{
    debugPrint("no display to save as %s\n", prefix.c_str());
}

void HeadlessEngine::pushImageCursor(engine::Surface*, const engine::Color&)
{
    // An image cursor is recorded as -1 so that pushes and pops stay balanced. A pop on an empty
    // stack does nothing.
    cursorStack_.push_back(-1);
}

void HeadlessEngine::popCursor()
{
    if (!cursorStack_.empty())
        cursorStack_.pop_back();
}

void HeadlessEngine::quit(int exitCode)
{
    // Records the request and returns, so the test process keeps running.
    quitCalled_ = true;
    exitCode_ = exitCode;
}

// The previous engine is captured before setEngine replaces it.
ScopedHeadlessEngine::ScopedHeadlessEngine()
    : engine_(std::make_unique<HeadlessEngine>()), previous_(engine::getEngine())
{
    engine::setEngine(engine_.get());
}

ScopedHeadlessEngine::~ScopedHeadlessEngine()
{
    // The engine is destroyed while it is still the process engine, and only then is the previous
    // one restored.
    engine_.reset();
    engine::setEngine(previous_);
}

} // namespace testsupport
