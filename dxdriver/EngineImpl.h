// The engine on this platform: implements engine::Engine over the plat back
// ends (clock, window, presenter, event queue, process services). It runs the
// program: command line, logging, single instance, the application's configure
// and init, the window, the main loop with its paced frames, and the shutdown.
// It also keeps the process log and offers the small platform services.
//
// The operations are spread over several sources by subject: EngineImpl.cpp
// (construction, run, loop, frame, shutdown, ticks), EngineImplLog.cpp,
// EngineImplServices.cpp, EngineImplDisplay.cpp, EngineImplInput.cpp,
// EngineImplDraw.cpp, EngineImplSurfaces.cpp, EngineImplScreenshot.cpp,
// EngineImplStore.cpp, EngineImplFiles.cpp and EngineImplUrl.cpp.
#pragma once

#include "dxdriver/CursorStack.h"
#include "dxdriver/DDrawDisplay.h"
#include "dxdriver/FrameDrawing.h"
#include "dxdriver/FrameTimesFile.h"
#include "dxdriver/HighResTimer.h"
#include "dxdriver/MessageMouse.h"
#include "dxdriver/PlatformBackends.h"
#include "dxdriver/ProductInfo.h"
#include "engine/Application.h"
#include "engine/CmdLineParser.h"
#include "engine/Engine.h"
#include "engine/RefPtr.h"
#include "engine/WindowConfig.h"
#include "engine/sigslot.h"
#include "platform/Event.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dxdriver {

class EngineImpl : public engine::Engine, public sigslot::HasSlots {
public:
    // Makes the application (the application-creation hook); it reaches the
    // engine through engine::getEngine().
    using ApplicationFactory = std::function<engine::Application*()>;
    // Where the log's lines go besides the file (the debug output).
    using DebugOutput = std::function<void(const char* text, std::size_t length)>;
    // An optional hook for callHook: (a, b, data) -> result.
    using HookFunction = int (*)(intptr_t a, intptr_t b, void* data);

    // The class of the game's window, as the desktop knows it.
    static constexpr const char* kWindowClass = "Tavro";

    struct Options {
        ApplicationFactory createApplication;
        // What the version getters answer.
        ProductInfo product = ProductInfo::fromBuild();
        // The folder of the log and of its crash copies; empty: the user's
        // state folder for the product (plat::UserDirs).
        std::string logFolder;
        // Empty: standard error, but only when VH_DEBUG_OUTPUT is set.
        DebugOutput debugOutput;
        // How long the destructor waits for threads still running.
        std::chrono::milliseconds threadWait{30000};
    };

    // Needs every back end but cursors and clipboard. The constructing thread
    // is the main thread. Starts a new log (CrashLog::reset).
    EngineImpl(PlatformBackends backends, Options options);
    ~EngineImpl() override;

    // The program's run: command line, logging, single instance, timer,
    // application, window, init, main loop, shutdown. Returns the exit code.
    // Throws engine::Exception "Invalid configuration." for an empty title.
    int run(const char* commandLine, engine::InstanceHandle instance);

    // --- engine::Engine: versions, display and window ------------------------
    std::string getProductName() override;
    std::string getProductVersion() override;
    std::string getSpecialBuild() override;
    std::string getVersionString() override;
    bool createDisplay(bool fullScreen) override;
    void closeDisplay() override;
    void setFullScreen(bool fullScreen) override;
    bool isFullScreen() override;
    bool isFullScreenForced() override;
    void setRoot(engine::Object* root) override { root_ = root; }
    engine::Object* getRoot() override { return root_; }
    int getWidth() override { return config_.width; }
    int getHeight() override { return config_.height; }
    engine::WindowHandle getWindow() override;
    engine::InstanceHandle getInstance() override { return instance_; }
    engine::CmdLineParser* getCmdLineParser() override { return &cmdLine_; }

    // --- surfaces and drawing ----------------------------------------------
    engine::Surface* loadSurface(const std::string& name) override;
    engine::Surface* loadFileSurface(const std::string& name) override;
    engine::Surface* createSurface(int width, int height) override;
    engine::DrawContext* createDrawContext(engine::Surface* target) override;

    // --- files, URLs, strings, store, threads --------------------------------
    bool platformFileExists(const std::string& path) override;
    engine::RandomAccessInputStream* platformOpenFile(const std::string& path) override;
    engine::UrlConnection* openUrl(const std::string& url) override;
    std::string loadString(unsigned int id) override;
    std::string vformatMessage(const char* text, va_list args) override;
    engine::PersistKey* openChildKey(engine::PersistKey* parent, const std::string& name) override;
    engine::PersistKey* openRootKey(int root, const std::string& path) override;
    // A run that skipped the single-instance claim (the screen-saver and
    // settings starts) never sets a store aside: the game may be running
    // beside it, its store open.
    engine::StoreKeeping keepUnusableStore(int root, std::string& storePath, std::string& keptPath,
                                           std::string& error) override;
    engine::Thread* createThread(engine::Runnable* target) override;

    // --- log and services ----------------------------------------------------
    void vlog(const char* format, va_list args) override VH_PRINTF(2, 0);
    void showMessageBox(const std::string& caption, const std::string& text) override;
    std::string getSystemErrorText(int code) override;
    void saveScreenshot(const std::string& prefix) override;
    void setLogging(bool logging) override;
    void installCrashTranslator(bool showMessageBox) override;
    bool isMainThread() override;
    int callHook(intptr_t a, intptr_t b) override;
    // The window's clipboard (UTF-8) with everything but 7-bit ASCII dropped.
    std::string getClipboardText() override;
    bool isCtrlDown() override;

    // --- cursors and input ------------------------------------------------------
    void setCursorEnabled(bool enabled) override;
    void pushCursor(int resourceId) override;
    void pushImageCursor(engine::Surface* image, const engine::Color& transparent) override;
    void popCursor() override;
    engine::Mouse* getMouse() override;
    const engine::Vector2<int>* getMousePosition() override { return &mousePosition_; }

    // --- frame pacing ---------------------------------------------------------
    void setTargetFps(int fps) override;
    int64_t getTicks() override { return timer_.ticks(); }
    int64_t getTicksPerSecond() override { return HighResTimer::kTicksPerSecond; }
    void quit(int exitCode) override;

    // --- beyond the facade ------------------------------------------------------
    bool isLogging() const { return logging_; }
    // The log file's path (empty until the first write opened it).
    std::string getLogPath() const;
    // Closes the log file and copies it to the dated crash copy.
    bool saveLogCopy();
    void setHook(HookFunction hook, void* data);
    // Installs the crash handlers for the process on the first call, and
    // gives the calling thread its own stack for them on every call.
    static void installCrashHandling();
    bool waitForThreads(std::chrono::milliseconds timeout);

    const engine::WindowConfig& getWindowConfig() const { return config_; }
    engine::Application* getApplication() const { return application_; }
    bool isMinimised() const { return minimised_; }
    uint64_t getFrameCounter() const { return frameCounter_; }
    int64_t getFrameInterval() const { return frameInterval_; }
    int64_t getLastFrameStart() const { return lastFrameStart_; }

    plat::Clock& clock() { return *backends_.clock; }
    plat::Window& window() { return *backends_.window; }
    plat::Presenter& presenter() { return *backends_.presenter; }
    plat::Events& events() { return *backends_.events; }
    plat::Process& process() { return *backends_.process; }
    // Null when the back ends have none.
    plat::Cursors* cursors() { return backends_.cursors.get(); }

    // The display made by createDisplay (null before it and after
    // closeDisplay). Its back surface is what each frame's draw context draws
    // into and what screenshots save.
    DDrawDisplay* getDisplay() const { return display_.get(); }
    // The engine's cursor stack (top = the cursor shown in the window).
    const CursorStack& getCursorStack() const { return cursorStack_; }
    bool isMouseInside() const { return mouseInside_; }
    int getMouseButtons() const { return mouseButtons_; }

private:
    // Run and loop (EngineImpl.cpp).
    void createWindow();
    void prepareLoop();
    int mainLoop();
    // Waits for the frame due at the tick: for input through the whole
    // milliseconds before it (an event that comes is taken, and the loop
    // drains the rest and looks at the time again), then sleeps to the tick.
    void waitForFrame(int64_t due, int64_t now, const std::function<void(const plat::Event&)>& take);
    int64_t runFrame();
    void shutdown();

    // Log (EngineImplLog.cpp).
    void openLogFile();
    void writeLog(const char* text, std::size_t length);
    std::string logHeader();
    std::string resolveLogFolder();
    std::string logFileName();
    void writeDebugOutput(const char* text, std::size_t length);

    // Display (EngineImplDisplay.cpp).
    bool displayExists() const { return display_.get() != nullptr; }
    bool displayReady();
    void presentDisplay();
    void flipDisplay();
    int displayMonitorFrequency();
    int displayScanline();
    // Asks the display for the mode: set up at once when it has a device,
    // else only recorded for its next setup.
    void requestFullScreen(bool fullScreen);
    void onQuitRequest();

    // Input: the window's event handling (EngineImplInput.cpp).
    void dispatchEvent(const plat::Event& event);
    void dispatchKey(const plat::Event& event);
    void dispatchButton(const plat::Event& event);
    void prepareMouse();
    void processCapturedMouse();
    engine::Vector2<int> clampMouse(int x, int y);
    // Shows the top of the cursor stack (or the arrow) while the pointer is in
    // the window and cursors are enabled; true when it did.
    bool updateCursor();
    void onDisplayChanged();

    // The draw context of a frame over the display's back buffer, and its
    // end (EngineImplDraw.cpp); may be null.
    engine::DrawContext* createFrameDrawContext();
    // Draws what the frame's list changed into the back surface (nothing when
    // frames are drawn whole, straight into it).
    void finishFrameDrawing();
    void destroyFrameDrawContext(engine::DrawContext* context);

    PlatformBackends backends_;
    Options options_;

    std::thread::id mainThread_;
    engine::InstanceHandle instance_ = nullptr;
    engine::CmdLineParser cmdLine_;
    engine::WindowConfig config_;
    bool notStarted_ = true;
    // The run skipped the single-instance claim: another copy may run.
    bool instanceUnclaimed_ = false;
    bool minimised_ = false;
    // The game has been told of the window's restore since it was last
    // minimised or maximised: the window system's own report of the restore
    // that follows is not told again.
    bool restoreSignalled_ = true;
    ProductInfo product_; // empty until read
    engine::Application* application_ = nullptr;

    uint64_t frameCounter_ = 0;
    engine::Object* root_ = nullptr;
    RefPtr<DDrawDisplay> display_;
    RefPtr<MessageMouse> mouse_;
    HighResTimer timer_;
    int64_t lastFrameStart_ = 0;
    int64_t frameInterval_ = 0;
    // The benchmark's per-frame times; null unless VH_FRAME_TIMES asks for them.
    std::unique_ptr<FrameTimesFile> frameTimes_;
    // Only what changed is drawn, unless VH_REDRAW=full asked for whole frames.
    FrameDrawing frameDrawing_;
    // The draw signal is running; screenshots asked for meanwhile wait for
    // the frame's pixels.
    bool drawingFrame_ = false;
    std::vector<std::string> pendingScreenshots_;

    // Input state.
    int mouseButtons_ = 0;
    // Whether each held key's press went the system-key way, by virtual-key
    // code: its repeats and its release go the same way.
    std::map<int, bool> keyPaths_;
    engine::Vector2<int> mousePosition_;
    bool mouseInside_ = false;
    bool cursorEnabled_ = true;
    CursorStack cursorStack_;
    plat::CursorHandle shownCursor_ = nullptr; // last cursor set in the window

    // Log.
    std::recursive_mutex logLock_;
    std::atomic<bool> logging_{true};

    HookFunction hook_ = nullptr;
    void* hookData_ = nullptr;
};

} // namespace dxdriver
