/*
 * Exercises the engine facade on a headless test engine whose base directory is a fresh temporary
 * directory, so each test writes the files it needs. Surface and font caches are checked for
 * loading once, for which failures stay cached, for purging by reference count and for sharing one
 * object per name across threads. Sounds go through a fake SoundSystem that records registrations
 * and handle requests. The rest covers uid digits and limits, the frame-rate ring, logging and
 * message boxes, file lookup, named components and the update signal. The Sounds fixture installs
 * its fake process-wide, so its TearDown must remove it before the fake is destroyed.
 */
#include "engine/Engine.h"
#include "engine/Exception.h"
#include "engine/SoundSystem.h"
#include "engine/UidGenerator.h"
#include "engine/UpdateContext.h"
#include "engine/XmlParse.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/RecordingDocHandler.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace {

using testsupport::HeadlessEngineTest;
using testsupport::TestSurface;

class EngineFacade : public HeadlessEngineTest {
protected:
    void SetUp() override
    {
        // Relative names such as "images/a.png" or "fonts/main.xml" resolve under this directory,
        // which is where dir.write puts the test files.
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
    }
    testsupport::TempDir dir;
};

// --- surface cache -------------------------------------------------------------

TEST_F(EngineFacade, SurfaceIsLoadedOnceAndCached)
{
    // A name without a size from setImageSize still loads, but as a surface of width 0, as
    // missing.png shows in the next test.
    engine().setImageSize("images/a.png", 4, 3);
    engine::Surface* first = engine().getSurface("images/a.png");
    engine::Surface* second = engine().getSurface("images/a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // The second request is served from the cache, so the loader ran once. A reference count of 1
    // shows that the returned raw pointer adds no reference and the cache holds the only one.
    EXPECT_EQ(engine().getSurfaceLoadCount(), 1);
    EXPECT_EQ(first->getWidth(), 4);
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(engine().findCachedSurface("images/a.png"), first);
    EXPECT_EQ(engine().findCachedSurface("images/b.png"), nullptr);
}

TEST_F(EngineFacade, UnreadableImageIsCachedEmptyAndNotRetried)
{
    // A name that cannot be read still yields a non-null, zero-width surface, and that result is
    // cached: the repeat returns the same object and the load count stays at 1.
    engine::Surface* missing = engine().getSurface("missing.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getWidth(), 0);
    EXPECT_EQ(engine().getSurface("missing.png"), missing);
    EXPECT_EQ(engine().getSurfaceLoadCount(), 1);
}

TEST_F(EngineFacade, FileSurfacesUseTheDirectLoader)
{
    std::vector<std::pair<std::string, bool>> loads;
    // The flag tells the two load paths apart: getSurface passes false and getFileSurface passes
    // true. The second f.png request hits the cache, so only two loads are recorded.
    engine().setSurfaceLoader([&](const std::string& name, bool direct) {
        loads.emplace_back(name, direct);
        return new TestSurface(1, 1, name);
    });
    engine().getSurface("r.png");
    engine().getFileSurface("f.png");
    engine().getFileSurface("f.png");
    EXPECT_EQ(loads, (std::vector<std::pair<std::string, bool>>{{"r.png", false}, {"f.png", true}}));
}

TEST_F(EngineFacade, AddCachedSurfaceKeepsTheFirst)
{
    RefPtr<TestSurface> a = new TestSurface(1, 1, "a");
    RefPtr<TestSurface> b = new TestSurface(2, 2, "b");
    // Storing a surface takes a reference of its own, raising a's count from 1 to 2. A second
    // surface under the same name is refused and stays at count 1, and nullptr is refused
    // outright.
    EXPECT_TRUE(engine().addCachedSurface(a.get(), "name"));
    EXPECT_EQ(a->getRefCount(), 2);
    EXPECT_FALSE(engine().addCachedSurface(b.get(), "name"));
    EXPECT_EQ(b->getRefCount(), 1);
    EXPECT_EQ(engine().findCachedSurface("name"), a.get());
    EXPECT_FALSE(engine().addCachedSurface(nullptr, "other"));
}

TEST_F(EngineFacade, PurgeReleasesOnlySurfacesNobodyElseHolds)
{
    engine::Surface* loose = engine().getSurface("loose.png");
    // held adds a RefPtr reference on top of the cache's, while loose is a raw pointer and adds
    // none.
    RefPtr<engine::Surface> held = engine().getSurface("held.png");
    (void)loose;
    // Purging drops only entries whose sole reference is the cache's, so loose.png goes and
    // held.png stays. Asking for loose.png again makes the third load: loose, held, loose.
    engine().purgeSurfaceCache();
    EXPECT_EQ(engine().findCachedSurface("loose.png"), nullptr);
    EXPECT_EQ(engine().findCachedSurface("held.png"), held.get());
    EXPECT_EQ(engine().getSurfaceCacheSize(), 1u);
    engine().getSurface("loose.png");
    EXPECT_EQ(engine().getSurfaceLoadCount(), 3);
}

TEST_F(EngineFacade, SurfaceCacheDump)
{
    engine().setImageSize("b", 10, 5);
    engine().setImageSize("a", 64, 32);
    engine().getSurface("b");
    engine().getSurface("a")->setAlphaMode(engine::ALPHA_BLEND, 0);
    engine().clearLog();
    // Expected bytes are width times height times component count. a is 64*32*4 = 8192, with 4
    // components after the blend alpha mode; b is 10*5*3 = 150; the total is 8342.
    engine().dumpSurfaceCache();
    EXPECT_EQ(engine().getLog(),
              "-------------------------\nSurface Cache debugdump:\n 2 Surfaces\n"
              "width\theight\t#comp\tbytes\tname\n-------------------------\n"
              "  64\t  32\t4\t   8192\ta\n"
              "  10\t   5\t3\t    150\tb\n"
              "-------------------------\nTOTAL Bytes: 8342\n-------------------------\n");
}

TEST_F(EngineFacade, CachesServeLoaderThreads)
{
    // Each thread asks for every name; all must get the one cached object.
    const int names = 16;
    // seen[t][n] is the pointer thread t received for name n; every row must match the cached
    // object afterwards.
    std::vector<std::vector<engine::Surface*>> seen(4, std::vector<engine::Surface*>(names));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < names; ++i) {
                // Offsetting by t*5 starts each thread on a different name, thread 1 at s5 and
                // thread 3 at s15, so different threads reach a given name at different times.
                const int n = (i + t * 5) % names;
                seen[t][n] = engine().getSurface("s" + std::to_string(n));
                engine().getFileSurface("f" + std::to_string(n));
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (int n = 0; n < names; ++n) {
        engine::Surface* cached = engine().findCachedSurface("s" + std::to_string(n));
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(seen[t][n], cached);
    }
    // Sixteen s names plus sixteen f names: file surfaces are counted in the same cache, giving 32
    // entries.
    EXPECT_EQ(engine().getSurfaceCacheSize(), 2u * names);
}

// --- font cache ------------------------------------------------------------------

// A font that reads its description as XML: it loads when the file parses.
class TestFont : public engine::Font {
public:
    // The shared counters let the tests see how many fonts the cache built and how many it
    // released.
    explicit TestFont(engine::Engine* e) : engine::Font(e), engine_(e) { ++created; }
    ~TestFont() override { ++destroyed; }
    // Parse exceptions are caught here and turned into false, so getFont only sees a failed load.
    // loadFromFile lets them through, which FileFontParseErrorsReachTheCaller relies on.
    bool loadFromResource(const std::string& name) override
    {
        // The handler only records parse events, so success depends solely on whether the XML
        // parses.
        RefPtr<testsupport::RecordingDocHandler> handler = new testsupport::RecordingDocHandler;
        try {
            return engine_->parseXmlResource(name, handler.get());
        } catch (const engine::Exception&) {
            return false;
        }
    }
    bool loadFromFile(const std::string& path) override
    {
        RefPtr<testsupport::RecordingDocHandler> handler = new testsupport::RecordingDocHandler;
        return engine_->parseXmlFile(path, handler.get());
    }
    void addGlyph(char, int, int, int) override {}
    bool hasGlyph(char) const override { return false; }
    int getCharWidth(char) const override { return 0; }
    int getTextWidth(const char*) const override { return 0; }

    static engine::Font* make(engine::Engine* e) { return new TestFont(e); }
    // Atomic because LoaderThreadsShareOneFontPerName creates fonts from four threads;
    // FontCache::SetUp resets both counters before each test.
    static inline std::atomic<int> created{0};
    static inline std::atomic<int> destroyed{0};

private:
    engine::Engine* engine_;
};

class FontCache : public EngineFacade {
protected:
    void SetUp() override
    {
        EngineFacade::SetUp();
        TestFont::created = 0;
        TestFont::destroyed = 0;
        dir.write("fonts/main.xml", "<font image='x.png'/>");
        // This file lacks its closing tag, so parsing it fails.
        dir.write("fonts/broken.xml", "<font image='x.png'>");
    }
};

TEST_F(FontCache, WithoutFontImplementationNoFont)
{
    engine().setFontFactory(nullptr);
    EXPECT_EQ(engine().getFont("fonts/main.xml"), nullptr);
    // With no factory there is nothing to build a font with, so getFont logs the name and returns
    // null.
    EXPECT_TRUE(engine().logContains("No font implementation installed; cannot create font fonts/main.xml\n"));
}

TEST_F(FontCache, FontIsCreatedOnceAndFailuresAreRetried)
{
    engine().setFontFactory(&TestFont::make);
    engine::Font* font = engine().getFont("fonts/main.xml");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(engine().getFont("fonts/main.xml"), font);
    EXPECT_EQ(font->getRefCount(), 1);
    EXPECT_EQ(TestFont::created, 1);

    // Failed loads are not cached: the cache size stays 1 and the repeated missing.xml builds a
    // fresh font. created counts main, missing, broken and missing again (4); destroyed counts the
    // three failures.
    EXPECT_EQ(engine().getFont("fonts/missing.xml"), nullptr);
    EXPECT_EQ(engine().getFont("fonts/broken.xml"), nullptr);
    EXPECT_EQ(engine().getFontCacheSize(), 1u);
    EXPECT_EQ(engine().getFont("fonts/missing.xml"), nullptr);
    EXPECT_EQ(TestFont::created, 4);
    EXPECT_EQ(TestFont::destroyed, 3);
}

TEST_F(FontCache, FileFontParseErrorsReachTheCaller)
{
    engine().setFontFactory(&TestFont::make);
    EXPECT_NE(engine().getFileFont(dir.file("fonts/main.xml")), nullptr);
    // The parse error from broken.xml propagates out of getFileFont, and the font built for it is
    // destroyed.
    EXPECT_THROW(engine().getFileFont(dir.file("fonts/broken.xml")), engine::Exception);
    EXPECT_EQ(TestFont::destroyed, 1);
}

TEST_F(FontCache, PurgeReleasesOnlyFontsNobodyElseHolds)
{
    engine().setFontFactory(&TestFont::make);
    dir.write("fonts/other.xml", "<font/>");
    // held keeps main.xml referenced outside the cache. other.xml is referenced only by the cache,
    // so the purge destroys it, while main.xml remains the same object.
    RefPtr<engine::Font> held = engine().getFont("fonts/main.xml");
    engine().getFont("fonts/other.xml");
    engine().purgeFontCache();
    EXPECT_EQ(engine().getFontCacheSize(), 1u);
    EXPECT_EQ(engine().getFont("fonts/main.xml"), held.get());
    EXPECT_EQ(TestFont::destroyed, 1);
}

TEST_F(FontCache, LoaderThreadsShareOneFontPerName)
{
    engine().setFontFactory(&TestFont::make);
    std::vector<engine::Font*> seen(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
                seen[t] = engine().getFont("fonts/main.xml");
        });
    for (std::thread& t : threads)
        t.join();
    for (engine::Font* f : seen)
        EXPECT_EQ(f, seen[0]);
    EXPECT_EQ(engine().getFontCacheSize(), 1u);
    // The check allows extra fonts built during concurrent first requests, provided every extra
    // one was destroyed and exactly one lives on.
    EXPECT_EQ(TestFont::created - TestFont::destroyed, 1);
}

// --- sounds ---------------------------------------------------------------------

class FakeSoundSystem : public engine::SoundSystem {
public:
    // The fake stores each registration under its name as the kind plus up to four bytes read from
    // the stream. It hands out a non-null marker pointer for registered names only.
    bool isRegistered(const std::string& name) override
    {
        // The lock guards sounds and handleRequests, which RegistrationFromSeveralThreads reaches
        // from four threads.
        std::lock_guard<std::mutex> guard(lock);
        return sounds.count(name) > 0;
    }
    bool registerStatic(const std::string& name, engine::RandomAccessInputStream* stream) override
    {
        return store(name, stream, "static");
    }
    bool registerStream(const std::string& name, engine::RandomAccessInputStream* stream) override
    {
        return store(name, stream, "stream");
    }
    simplesound::SoundHandle* createHandle(const std::string& name, bool software, int category) override
    {
        std::lock_guard<std::mutex> guard(lock);
        handleRequests.push_back(name + (software ? " software " : " hardware ") + std::to_string(category));
        // The marker is never dereferenced; tests only compare the result against nullptr.
        return sounds.count(name) ? reinterpret_cast<simplesound::SoundHandle*>(&token) : nullptr;
    }

    std::mutex lock;
    std::map<std::string, std::string> sounds;  // name -> kind + first bytes
    std::vector<std::string> handleRequests;
    char token = 0;

private:
    bool store(const std::string& name, engine::RandomAccessInputStream* stream, const std::string& kind)
    {
        char bytes[4] = {};
        // The read happens before locking, and a read of zero or fewer bytes stores just the kind
        // and a colon. For "OggS-click" the entry becomes "static:OggS".
        const int32_t n = stream->read(bytes, 4);
        std::lock_guard<std::mutex> guard(lock);
        sounds[name] = kind + ":" + std::string(bytes, n > 0 ? static_cast<std::size_t>(n) : 0);
        return true;
    }
};

class Sounds : public EngineFacade {
protected:
    // setSoundSystem installs the fake process-wide, as engine::getSoundSystem shows, so it is
    // removed here before the fixture member is destroyed.
    void TearDown() override { engine::setSoundSystem(nullptr); }
    FakeSoundSystem system;
};

TEST_F(Sounds, WithoutSoundSystemNothingRegisters)
{
    dir.write("a.ogg", "OggS");
    // No sound system is installed, so both kinds of registration fail and playSound gives null.
    EXPECT_FALSE(engine().loadSound("a", "a.ogg"));
    EXPECT_FALSE(engine().loadStreamedSound("a", "a.ogg"));
    EXPECT_EQ(engine().playSound("a", true, 0), nullptr);
}

TEST_F(Sounds, RegistrationOpensTheResourceOnce)
{
    engine().setSoundSystem(&system);
    EXPECT_EQ(engine::getSoundSystem(), &system);
    dir.write("sfx/click.ogg", "OggS-click");
    dir.write("music/long.ogg", "OggS-long");
    EXPECT_TRUE(engine().loadSound("click", "sfx/click.ogg"));
    EXPECT_TRUE(engine().loadStreamedSound("long", "music/long.ogg"));
    // sfx/gone.ogg was never written, so opening it fails and nothing is stored for gone.
    EXPECT_FALSE(engine().loadSound("gone", "sfx/gone.ogg"));
    EXPECT_EQ(system.sounds, (std::map<std::string, std::string>{{"click", "static:OggS"}, {"long", "stream:OggS"}}));

    // A known name is not opened again (the file may even be gone).
    engine().clearLog();
    // click is already registered, so loadSound succeeds without opening the new path and logs no
    // open failure.
    EXPECT_TRUE(engine().loadSound("click", "sfx/not-there.ogg"));
    EXPECT_FALSE(engine().logContains("Failed to open file"));
}

TEST_F(Sounds, PlaySoundCreatesAHandleWithoutPlaying)
{
    engine().setSoundSystem(&system);
    dir.write("a.ogg", "OggS");
    engine().loadSound("a", "a.ogg");
    // playSound forwards the software flag and the category to createHandle. An unregistered name
    // still reaches the system, which answers null.
    EXPECT_NE(engine().playSound("a", true, 3), nullptr);
    EXPECT_EQ(engine().playSound("unknown", false, 0), nullptr);
    EXPECT_EQ(system.handleRequests, (std::vector<std::string>{"a software 3", "unknown hardware 0"}));
}

TEST_F(Sounds, RegistrationFromSeveralThreads)
{
    engine().setSoundSystem(&system);
    for (int i = 0; i < 8; ++i)
        dir.write("s" + std::to_string(i) + ".ogg", "OggS");
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 8; ++i) {
                const std::string name = "s" + std::to_string(i);
                // All four threads load the same eight names. Each call must succeed whether it
                // registers the name or finds it already registered, and exactly eight entries
                // remain.
                if (!engine().loadSound(name, name + ".ogg"))
                    ++failures;
                engine().playSound(name, true, 0);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(system.sounds.size(), 8u);
}

// --- ids, timing and the rest -----------------------------------------------------

engine::UidTime timeOf(int month, int day, int hour, int minute, int second, int ms, int year = 2024)
{
    // Fills every UidTime field; year has a default because ids ignore it, as the first uid test
    // shows.
    engine::UidTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.millisecond = ms;
    return t;
}

TEST(UidGenerator, DigitsAreTimeThenCounter)
{
    engine::UidGenerator uids;
    const engine::UidTime t = timeOf(12, 31, 23, 59, 58, 999);
    // The digits are month, day, hour, minute and second with two each, milliseconds with three,
    // then a four-digit counter: 12 31 23 59 58 999 0000. A one-digit month gives a shorter
    // number: 1 02 03 04 05 006 0000.
    EXPECT_EQ(uids.next(t), 12312359589990000ull);
    EXPECT_EQ(uids.next(t), 12312359589990001ull);
    EXPECT_EQ(uids.next(timeOf(1, 2, 3, 4, 5, 6)), 1020304050060000ull);
    // The year is not part of an id: a new year restarts the counter.
    EXPECT_EQ(uids.next(timeOf(1, 2, 3, 4, 5, 6, 2025)), 1020304050060000ull);
}

TEST(UidGenerator, AtMostTenThousandPerMillisecond)
{
    engine::UidGenerator uids;
    const engine::UidTime t = timeOf(6, 15, 12, 0, 0, 500);
    uint64_t last = 0;
    for (int i = 0; i < 10000; ++i)
        last = uids.next(t);
    // Ten thousand ids in one millisecond use counters 0000 to 9999. The next request throws and
    // keeps throwing at that time, and moving to millisecond 501 restarts the counter at 0.
    EXPECT_EQ(last % 10000, 9999u);
    try {
        uids.next(t);
        FAIL() << "no exception";
    } catch (const engine::Exception& e) {
        EXPECT_EQ(e.getMessage(), "TOO MANY UIDS!");
    }
    EXPECT_THROW(uids.next(t), engine::Exception);
    EXPECT_EQ(uids.next(timeOf(6, 15, 12, 0, 0, 501)) % 10000, 0u);
}

TEST_F(EngineFacade, NewUidFromSeveralThreadsNeverRepeats)
{
    std::vector<std::vector<uint64_t>> ids(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i)
                ids[t].push_back(engine().newUid());
        });
    for (std::thread& t : threads)
        t.join();
    std::set<uint64_t> unique;
    for (const auto& list : ids)
        unique.insert(list.begin(), list.end());
    // Four threads times 500 ids is 2000, so any repeated id would shrink the set.
    EXPECT_EQ(unique.size(), 2000u);
}

TEST_F(EngineFacade, FrameRateComesFromTheIntervalRing)
{
    // An empty ring gives a frame rate of 0.
    EXPECT_EQ(engine().getFrameRate(), 0.0f);
    for (int i = 0; i < 60; ++i)
        engine().getTimingRing(5)->push(1092);
    EXPECT_NEAR(engine().getFrameRate(), 60.01f, 0.01f);
    // Indices out of range, such as 11 and -1, give null instead of failing.
    EXPECT_EQ(engine().getTimingRing(11), nullptr);
    EXPECT_EQ(engine().getTimingRing(-1), nullptr);
    EXPECT_EQ(engine().getTimingRing(10)->size(), 60u);
    EXPECT_EQ(engine().getTimingStatistic(), 0);
}

TEST_F(EngineFacade, DebugOutputAndMessageBox)
{
    engine().log("a%d", 1);
    engine().debugPrint("b%s", "2");
    engine().trace("c");
    // log, debugPrint and trace all append their formatted text to the same log with no separator.
    EXPECT_EQ(engine().getLog(), "a1b2c");
    engine().setLogging(false);
    // With logging off the call is dropped and the log stays unchanged.
    engine().log("hidden");
    EXPECT_EQ(engine().getLog(), "a1b2c");

    engine().messageBox("Caption", "%s", std::string(3000, 'm').c_str());
    const auto boxes = engine().getMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Caption");
    // The 3000-character text is cut to 2047 characters.
    EXPECT_EQ(boxes[0].text.size(), 2047u);
}

TEST_F(EngineFacade, MissingFilesGiveNullWithTheReason)
{
    EXPECT_EQ(engine().openFileReader("nope.txt"), nullptr);
    // The logged reason gives the full path under the base directory together with the system's
    // error text.
    EXPECT_TRUE(engine().logContains("Failed to open file: \"" + dir.file("nope.txt") +
                                     "\" (No such file or directory)\n"));
    EXPECT_FALSE(engine().fileExists("nope.txt"));
    dir.write("Shots/Shot000.PNG", "x");
    // Lookup ignores case, accepts backslash separators and matches * wildcards.
    EXPECT_TRUE(engine().fileExists("shots/shot000.png"));
    EXPECT_TRUE(engine().fileExists("shots\\shot*.png"));
}

TEST_F(EngineFacade, NamedComponentsAndDebugDraw)
{
    // The registry only stores and returns the pointer, so a marker value that is never
    // dereferenced is enough.
    auto* marker = reinterpret_cast<engine::Component*>(0x1000);
    EXPECT_EQ(engine().findNamedComponent("hud"), nullptr);
    engine().setNamedComponent("hud", marker);
    EXPECT_EQ(engine().findNamedComponent("hud"), marker);
    engine().removeNamedComponent("hud");
    EXPECT_EQ(engine().findNamedComponent("hud"), nullptr);

    EXPECT_FALSE(engine().isDebugDraw());
    engine().setDebugDraw(true);
    EXPECT_TRUE(engine().isDebugDraw());
}

class UpdateCounter : public sigslot::HasSlots {
public:
    void onUpdate(engine::UpdateContext* context) { frames.push_back(context->frameNumber); }
    std::vector<uint64_t> frames;
};

TEST_F(EngineFacade, HeadlessEngineRunsUpdatesOnDemand)
{
    UpdateCounter counter;
    engine().updateSignal.connect(&counter, &UpdateCounter::onUpdate);
    engine().emitUpdate(1.0f / 60);
    engine().emitUpdate(1.0f / 60);
    // Frame numbers start at 0 and rise by one per emitUpdate, and each update of 1/60 second adds
    // 1092 ticks.
    EXPECT_EQ(counter.frames, (std::vector<uint64_t>{0, 1}));
    EXPECT_EQ(engine().getTicks(), 2 * 1092);
    EXPECT_TRUE(engine().isMainThread());
    bool onWorker = true;
    // isMainThread is true on the test thread and false on a thread started from it.
    std::thread([&] { onWorker = engine().isMainThread(); }).join();
    EXPECT_FALSE(onWorker);
}

TEST(ProcessEngine, FixtureInstallsAndRemovesTheEngine)
{
    // No engine is installed outside a fixture. ScopedHeadlessEngine installs one for its scope
    // and removes it on destruction.
    EXPECT_EQ(engine::getEngine(), nullptr);
    {
        testsupport::ScopedHeadlessEngine scoped;
        EXPECT_EQ(engine::getEngine(), &scoped.get());
    }
    EXPECT_EQ(engine::getEngine(), nullptr);
}

} // namespace
