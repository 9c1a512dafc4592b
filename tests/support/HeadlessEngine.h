// An engine without a window, display or sound for tests. Loose files are read
// from disk (below a settable base folder, whatever the case of their names),
// the log is captured, ticks are set by hand, message boxes and quit requests
// are recorded, and surfaces come from a settable loader (TestSurface by
// default), fonts are the engine's bitmap fonts (engine::Font). Signals are
// the engine's public members: emit them directly, or
// run a frame's update with emitUpdate.
//
// Typical use: derive a test fixture from HeadlessEngineTest (it installs a
// fresh engine as the process-wide engine and removes it afterwards), or hold a
// ScopedHeadlessEngine for the same in any scope.
#pragma once

#include "engine/CmdLineParser.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/UpdateContext.h"
#include "platform/FakeClipboard.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class HeadlessEngine : public engine::Engine {
public:
    using SurfaceLoader = std::function<engine::Surface*(const std::string& name, bool direct)>;
    using DrawContextFactory = std::function<engine::DrawContext*(engine::Surface* target)>;
    using RootKeyFactory = std::function<engine::PersistKey*(int root, const std::string& path)>;
    using ChildKeyFactory =
        std::function<engine::PersistKey*(engine::PersistKey* parent, const std::string& name)>;
    using StoreKeeper = std::function<engine::StoreKeeping(int root, std::string& storePath, std::string& keptPath,
                                                           std::string& error)>;

    struct MessageBoxRecord {
        std::string caption;
        std::string text;
    };

    HeadlessEngine();
    ~HeadlessEngine() override;

    // --- test controls ---------------------------------------------------
    // Relative file names are taken below this folder (empty: the current one).
    void setBaseDirectory(const std::string& folder) { baseDirectory_ = folder; }
    const std::string& getBaseDirectory() const { return baseDirectory_; }
    std::string resolveFileName(const std::string& path) const;

    std::string getLog() const;
    void clearLog();
    bool logContains(const std::string& text) const;
    bool isLogging() const { return logging_; }

    // What isFullScreenForced answers (false by default): a desktop no larger
    // than the game, on which the game cannot leave full screen.
    void setFullScreenForced(bool forced) { fullScreenForced_ = forced; }

    void setTicks(int64_t ticks) { ticks_ = ticks; }
    void advanceTicks(int64_t ticks) { ticks_ += ticks; }

    // The thread isMainThread answers true for (the constructing thread by default).
    void setMainThreadId(std::thread::id id) { mainThread_ = id; }

    std::vector<MessageBoxRecord> getMessageBoxes() const;
    void clearMessageBoxes();

    bool hasQuit() const { return quitCalled_; }
    void clearQuit() { quitCalled_ = false; }
    int getExitCode() const { return exitCode_; }

    // Surfaces: the loader makes every surface loadSurface / loadFileSurface
    // returns; by default a TestSurface named after the image, sized by
    // setImageSize (0 x 0 otherwise, as for an image that cannot be read).
    void setSurfaceLoader(SurfaceLoader loader);
    void setImageSize(const std::string& name, int width, int height);
    int getSurfaceLoadCount() const { return surfaceLoads_; }
    void setDrawContextFactory(DrawContextFactory factory) { drawContextFactory_ = std::move(factory); }
    void setPersistKeyFactories(RootKeyFactory root, ChildKeyFactory child);
    // What keepUnusableStore does (the engine's default, keeping nothing,
    // when unset).
    void setStoreKeeper(StoreKeeper keeper) { storeKeeper_ = std::move(keeper); }

    void setProductStrings(const std::string& name, const std::string& version,
                           const std::string& specialBuild);
    void setSize(int width, int height);
    void setMousePosition(const engine::Vector2<int>& position) { mousePosition_ = position; }
    const std::vector<int>& getCursorStack() const { return cursorStack_; }
    bool isCursorEnabled() const { return cursorEnabled_; }
    int getTargetFps() const { return targetFps_; }
    int getCrashTranslatorInstalls() const { return crashTranslators_; }

    // Emits updateSignal with a context for one frame (the frame number counts
    // up from 0), and pushes the step into the frame-interval ring.
    void emitUpdate(float timeStep);
    uint64_t getFrameNumber() const { return frameNumber_; }

    // The clipboard and Ctrl state behind getClipboardText and isCtrlDown:
    // its text is handed out as it is, without the ASCII filter.
    plat::FakeClipboard& clipboard() { return clipboard_; }

    // --- engine::Engine -------------------------------------------------
    std::string getProductName() override { return productName_; }
    std::string getProductVersion() override { return productVersion_; }
    std::string getSpecialBuild() override { return specialBuild_; }
    std::string getVersionString() override { return productVersion_ + " " + specialBuild_; }
    bool createDisplay(bool fullScreen) override;
    void closeDisplay() override { hasDisplay_ = false; fullScreen_ = false; }
    void setFullScreen(bool fullScreen) override;
    bool isFullScreen() override { return hasDisplay_ && fullScreen_; }
    bool isFullScreenForced() override { return fullScreenForced_; }
    void setRoot(engine::Object* root) override { root_ = root; }
    engine::Object* getRoot() override { return root_; }
    int getWidth() override { return width_; }
    int getHeight() override { return height_; }
    engine::WindowHandle getWindow() override { return nullptr; }
    engine::InstanceHandle getInstance() override { return nullptr; }
    engine::CmdLineParser* getCmdLineParser() override { return &cmdLine_; }

    engine::Surface* loadSurface(const std::string& name) override;
    engine::Surface* loadFileSurface(const std::string& name) override;
    engine::Surface* createSurface(int width, int height) override;
    engine::DrawContext* createDrawContext(engine::Surface* target) override;

    bool platformFileExists(const std::string& path) override;
    engine::RandomAccessInputStream* platformOpenFile(const std::string& path) override;
    engine::UrlConnection* openUrl(const std::string& url) override;
    std::string loadString(unsigned int id) override;
    std::string vformatMessage(const char* text, va_list args) override;
    engine::PersistKey* openChildKey(engine::PersistKey* parent, const std::string& name) override;
    engine::PersistKey* openRootKey(int root, const std::string& path) override;
    engine::StoreKeeping keepUnusableStore(int root, std::string& storePath, std::string& keptPath,
                                           std::string& error) override;
    engine::Thread* createThread(engine::Runnable* target) override;

    void vlog(const char* format, va_list args) override VH_PRINTF(2, 0);
    void showMessageBox(const std::string& caption, const std::string& text) override;
    std::string getSystemErrorText(int code) override;
    void saveScreenshot(const std::string& prefix) override;

    void setCursorEnabled(bool enabled) override { cursorEnabled_ = enabled; }
    void pushCursor(int resourceId) override { cursorStack_.push_back(resourceId); }
    void pushImageCursor(engine::Surface* image, const engine::Color& transparent) override;
    void popCursor() override;

    void setLogging(bool logging) override { logging_ = logging; }
    void installCrashTranslator(bool) override { ++crashTranslators_; }
    bool isMainThread() override { return std::this_thread::get_id() == mainThread_; }
    std::string getClipboardText() override { return clipboard_.text(); }
    bool isCtrlDown() override { return clipboard_.isCtrlDown(); }

    void setTargetFps(int fps) override { targetFps_ = fps; }
    int64_t getTicks() override { return ticks_; }
    int64_t getTicksPerSecond() override { return 65535; }
    void quit(int exitCode) override;

    engine::Mouse* getMouse() override { return nullptr; }
    const engine::Vector2<int>* getMousePosition() override { return &mousePosition_; }
    int callHook(intptr_t, intptr_t) override { return 0; }

private:
    std::string baseDirectory_;
    mutable std::mutex logLock_;
    std::string log_;
    bool echoLog_ = false;
    std::atomic<bool> logging_{true};
    std::atomic<int64_t> ticks_{0};
    std::thread::id mainThread_;
    mutable std::mutex boxLock_;
    std::vector<MessageBoxRecord> boxes_;
    bool quitCalled_ = false;
    int exitCode_ = 0;

    std::mutex surfaceLoaderLock_;
    SurfaceLoader surfaceLoader_;
    std::map<std::string, std::pair<int, int>> imageSizes_;
    std::atomic<int> surfaceLoads_{0};
    DrawContextFactory drawContextFactory_;
    RootKeyFactory rootKeyFactory_;
    ChildKeyFactory childKeyFactory_;
    StoreKeeper storeKeeper_;

    std::string productName_ = "Glimmerock";
    std::string productVersion_ = "1.0";
    bool fullScreenForced_ = false;
    std::string specialBuild_;
    int width_ = 800;
    int height_ = 600;
    bool hasDisplay_ = false;
    bool fullScreen_ = false;
    engine::Object* root_ = nullptr;
    engine::CmdLineParser cmdLine_;
    engine::Vector2<int> mousePosition_;
    std::vector<int> cursorStack_;
    bool cursorEnabled_ = true;
    int targetFps_ = 0;
    int crashTranslators_ = 0;
    uint64_t frameNumber_ = 0;
    plat::FakeClipboard clipboard_;
};

// Installs a new HeadlessEngine as the process-wide engine for its lifetime and
// restores the previous one afterwards.
class ScopedHeadlessEngine {
public:
    ScopedHeadlessEngine();
    ~ScopedHeadlessEngine();
    ScopedHeadlessEngine(const ScopedHeadlessEngine&) = delete;
    ScopedHeadlessEngine& operator=(const ScopedHeadlessEngine&) = delete;

    HeadlessEngine& get() { return *engine_; }
    HeadlessEngine* operator->() { return engine_.get(); }

private:
    std::unique_ptr<HeadlessEngine> engine_;
    engine::Engine* previous_;
};

} // namespace testsupport
