// The one object through which every part of the program reaches the platform
// and the engine's shared services: resources, XML, cached surfaces and fonts,
// sounds, persistent keys, debug output, timing, and the signals that carry
// update, draw and input events. The engine core implements what needs no
// platform; the platform layer implements the pure operations. One engine
// exists per process, reachable through getEngine().
#pragma once

#include "engine/Color.h"
#include "engine/Font.h"
#include "engine/PlatformHandles.h"
#include "engine/RandomAccessInputStream.h"
#include "engine/Reader.h"
#include "engine/RefPtr.h"
#include "engine/StoreKeeping.h"
#include "engine/StringUtil.h"
#include "engine/Surface.h"
#include "engine/TimingRing.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace simplesound {
class SoundHandle;
}

namespace engine {

class CmdLineParser;
class Component;
class DocHandler;
class DrawContext;
class Mouse;
class Object;
class PersistKey;
class ResourceManager;
class Runnable;
class SoundSystem;
class Thread;
class UrlConnection;
struct UpdateContext;

class Engine {
public:
    static constexpr int kTimingRingCount = 11;
    static constexpr int kTimingRingSamples = 60;
    static constexpr int kFrameIntervalRing = 5;

    Engine();
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- signals -----------------------------------------------------------
    sigslot::signal0 closeRequestSignal;
    sigslot::signal1<UpdateContext*> updateSignal;
    sigslot::signal1<DrawContext*> drawSignal;
    sigslot::signal1<bool> activationSignal;
    sigslot::signal1<int> keyDownSignal;
    sigslot::signal2<int, int> keyRepeatSignal;  // virtual-key code, repeat count
    sigslot::signal1<int> keyUpSignal;
    sigslot::signal1<char> charSignal;
    sigslot::signal1<Component*> componentEnteredSignal;
    sigslot::signal1<Component*> componentLeftSignal;
    sigslot::signal1<const Vector2<int>&> leftDownSignal;
    sigslot::signal1<const Vector2<int>&> leftUpSignal;
    sigslot::signal1<const Vector2<int>&> rightDownSignal;
    sigslot::signal1<const Vector2<int>&> rightUpSignal;
    sigslot::signal1<const Vector2<int>&> mouseMoveSignal;
    sigslot::signal2<const Vector2<int>&, int> wheelSignal;  // position, delta (120 per notch)
    sigslot::signal0 displayChangeSignal;
    sigslot::signal0 quitRequestSignal;
    sigslot::signal0 minimiseSignal;
    sigslot::signal0 maximiseSignal;
    sigslot::signal0 restoreSignal;

    // --- versions, display and window (platform) ---------------------------
    virtual std::string getProductName() = 0;
    virtual std::string getProductVersion() = 0;
    virtual std::string getSpecialBuild() = 0;
    virtual std::string getVersionString() = 0;
    virtual bool createDisplay(bool fullScreen) = 0;
    virtual void closeDisplay() = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual bool isFullScreen() = 0;
    virtual bool isFullScreenForced() = 0;
    virtual void setRoot(Object* root) = 0;
    virtual Object* getRoot() = 0;
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    virtual WindowHandle getWindow() = 0;
    virtual InstanceHandle getInstance() = 0;
    virtual CmdLineParser* getCmdLineParser() = 0;

    // --- resources and files (core) ----------------------------------------
    virtual bool addArchive(const std::string& path);
    virtual bool resourceExists(const std::string& name);
    virtual bool fileExists(const std::string& path);
    virtual void setFilesOnly(bool filesOnly);
    // Streams and readers are new objects (reference count 0) or null.
    virtual RandomAccessInputStream* openResource(const std::string& name);
    virtual Reader* openResourceReader(const std::string& name);
    virtual RandomAccessInputStream* openFile(const std::string& path);
    virtual Reader* openFileReader(const std::string& path);
    virtual void disableArchiveChecks();
    virtual void enableArchiveChecks();
    // False when the resource or file cannot be opened; parse errors are
    // rethrown with "\nXML File: <name>" added.
    virtual bool parseXmlResource(const std::string& name, DocHandler* handler);
    virtual bool parseXmlFile(const std::string& path, DocHandler* handler);

    // --- caches (core; safe to use from loader threads) --------------------
    virtual Surface* getSurface(const std::string& name);
    virtual Surface* getFileSurface(const std::string& name);
    virtual Font* getFont(const std::string& name);
    virtual Font* getFileFont(const std::string& path);

    // --- sounds (core, forwarded to the sound system) ----------------------
    virtual bool loadSound(const std::string& name, const std::string& path);
    virtual bool loadStreamedSound(const std::string& name, const std::string& path);
    // Why the calling thread's last loadSound or loadStreamedSound returned
    // false: no sound device, no such file, or the decoder's reason.
    std::string getSoundRefusal() const;
    // A handle that is not playing yet; null without a sound system or for an
    // unknown name.
    virtual simplesound::SoundHandle* playSound(const std::string& name, bool software, int category);

    // --- surfaces (platform loaders, core cache) ---------------------------
    // A new surface (reference count 0); an image that cannot be read gives an
    // empty 0 x 0 surface.
    virtual Surface* loadSurface(const std::string& name) = 0;
    virtual Surface* loadFileSurface(const std::string& name) = 0;
    virtual bool addCachedSurface(Surface* surface, const std::string& name);
    virtual Surface* findCachedSurface(const std::string& name);
    virtual void dumpSurfaceCache();
    virtual void setDebugDraw(bool debugDraw);
    virtual bool isDebugDraw();
    virtual Surface* createSurface(int width, int height) = 0;
    virtual DrawContext* createDrawContext(Surface* target) = 0;

    // --- platform files, URLs, strings, store, threads ---------------------
    virtual bool platformFileExists(const std::string& path) = 0;
    // A new stream (reference count 0) or null, with the reason logged.
    virtual RandomAccessInputStream* platformOpenFile(const std::string& path) = 0;
    virtual UrlConnection* openUrl(const std::string& url) = 0;
    virtual std::string loadString(unsigned int id) = 0;
    // Inserts the arguments into the numbered placeholders (%1, %2, ...).
    virtual std::string vformatMessage(const char* text, va_list args) = 0;
    virtual PersistKey* openChildKey(PersistKey* parent, const std::string& name) = 0;
    virtual PersistKey* openRootKey(int root, const std::string& path) = 0;
    // After openRootKey failed: when the root's store was refused for what
    // its file holds (damaged, or no store at all), sets its files aside
    // whole under a kept name beside it, so that the next openRootKey starts
    // a new store, and gives back both paths (KEPT). OPENS when the store
    // opens now; NOT_KEPT, with the reason, when it was refused for anything
    // else or could not be set aside (the reason says where each file is).
    // The engine without a store keeps nothing.
    virtual StoreKeeping keepUnusableStore(int root, std::string& storePath, std::string& keptPath,
                                           std::string& error);
    virtual Thread* createThread(Runnable* target) = 0;

    // --- debug output (platform) -------------------------------------------
    // log, debugPrint and trace are one operation under three names.
    virtual void vlog(const char* format, va_list args) VH_PRINTF(2, 0) = 0;
    void log(const char* format, ...) VH_PRINTF(2, 3);
    void debugPrint(const char* format, ...) VH_PRINTF(2, 3);
    void trace(const char* format, ...) VH_PRINTF(2, 3);
    // Formats into a 2048-character buffer and shows the box; returns when closed.
    void messageBox(const char* caption, const char* format, ...) VH_PRINTF(3, 4);
    virtual void showMessageBox(const std::string& caption, const std::string& text) = 0;
    std::string formatString(unsigned int id, ...);
    std::string formatMessage(const char* text, ...);
    virtual std::string getSystemErrorText(int code) = 0;
    virtual void saveScreenshot(const std::string& prefix) = 0;

    // --- cursors (platform) -------------------------------------------------
    virtual void setCursorEnabled(bool enabled) = 0;
    virtual void pushCursor(int resourceId) = 0;
    virtual void pushImageCursor(Surface* image, const Color& transparent) = 0;
    virtual void popCursor() = 0;

    virtual void setLogging(bool logging) = 0;
    // Unique ids: the decimal digits MMDDhhmmssmmm of the UTC time followed by
    // a four-digit counter within the millisecond. Throws "TOO MANY UIDS!"
    // after 10,000 ids in one millisecond.
    virtual uint64_t newUid();
    virtual void installCrashTranslator(bool showMessageBox) = 0;
    virtual bool isMainThread() = 0;

    // --- clipboard and keyboard state (text fields) ------------------------
    // The clipboard's text as 7-bit ASCII (what is not ASCII dropped), empty
    // when it holds none or there is no clipboard.
    virtual std::string getClipboardText();
    // Whether a Ctrl key is held now.
    virtual bool isCtrlDown();

    // --- frame pacing and timing -------------------------------------------
    virtual void setTargetFps(int fps) = 0;
    virtual int64_t getTicks() = 0;
    virtual int64_t getTicksPerSecond() = 0;
    virtual float getFrameRate();
    virtual int64_t getTimingStatistic();
    // Ring 0..10; null for another index.
    virtual TimingRing* getTimingRing(int index);
    virtual void quit(int exitCode) = 0;

    virtual void setSoundSystem(SoundSystem* system);
    virtual Mouse* getMouse() = 0;
    virtual const Vector2<int>* getMousePosition() = 0;
    virtual int callHook(intptr_t a, intptr_t b) = 0;

    // --- fonts (core, through the installed font factory) ------------------
    // Null when no factory is installed or the description cannot be read.
    virtual Font* createFont(const std::string& name);
    // An exception of the parse passes to the caller.
    virtual Font* createFileFont(const std::string& path);

    // --- non-virtual core helpers -------------------------------------------
    // Releases every cached surface (font) that only the cache holds.
    void purgeSurfaceCache();
    void purgeFontCache();
    std::size_t getSurfaceCacheSize();
    std::size_t getFontCacheSize();

    void setFontFactory(FontFactory factory);
    FontFactory getFontFactory() const;

    ResourceManager* getResourceManager() const { return resourceManager_.get(); }

    // The game's detail level (0 until set). The frame copies it into every
    // update context; every draw context takes it when it is made.
    int getDetailLevel() const { return detailLevel_.load(std::memory_order_relaxed); }
    void setDetailLevel(int level) { detailLevel_.store(level, std::memory_order_relaxed); }

    // Components registered by name (not counted: remove one before it dies).
    void setNamedComponent(const std::string& name, Component* component);
    void removeNamedComponent(const std::string& name);
    Component* findNamedComponent(const std::string& name) const;

protected:
    // Releases the caches and the resource manager. A derived engine calls it
    // first in its destructor, so that objects freed here may still reach it.
    void releaseCoreResources();

private:
    Surface* getCachedSurface(const std::string& name, bool direct);
    Font* getCachedFont(const std::string& name, bool direct);
    bool registerSound(const std::string& name, const std::string& path, bool streamed);

    std::recursive_mutex surfaceLock_;
    std::map<std::string, Surface*> surfaces_;
    std::recursive_mutex fontLock_;
    std::map<std::string, Font*> fonts_;
    bool debugDraw_ = false;
    std::atomic<int> detailLevel_{0};
    std::map<std::string, Component*> namedComponents_;
    RefPtr<ResourceManager> resourceManager_;
    std::atomic<FontFactory> fontFactory_{nullptr};
    TimingRing timingRings_[kTimingRingCount];
};

// The process-wide engine: set right after construction, cleared after deletion.
Engine* getEngine();
void setEngine(Engine* engine);

} // namespace engine
