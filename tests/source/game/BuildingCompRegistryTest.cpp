// The building-component registry over the real store in a temporary
// database and the platform layer's surfaces: records that keep the better
// result, the stored form with its PNG pictures across a restart, pictures
// published into the application's custom theme, broken stored pictures,
// and the registry its registration (run by the game layer's registration
// call) makes for a game mode.

#include "dxdriver/RegistryKey.h"
#include "engine/PersistKey.h"
#include "resources/Theme.h"
#include "source/data/DataSet.h"
#include "source/data/PersistRootMap.h"
#include "source/data/RestorePersisted.h"
#include "source/game/BuildingCompRegistry.h"
#include "source/game/mode/BuildingCompRegistryFactory.h"
#include "tests/support/RealSurfaceEngine.h"
#include "tests/support/FakeVornhelmApp.h"
#include "tests/support/ScopedDataSetStack.h"
#include "tests/support/ScopedFactorySlots.h"
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using KeyRef = RefPtr<engine::PersistKey>;
using SurfaceRef = RefPtr<engine::Surface>;
using testsupport::pixelAt;
using testsupport::solidSurface;

// Each test gets a temporary store, a data set stack, a fake application whose custom theme is
// that of a fresh "__custom" data set, and an open key under which the registry lives; the
// registry is kept in a member so make() and restart() can release it before building another.
class BuildingCompRegistryTest : public testsupport::RealSurfaceTest {
protected:
    BuildingCompRegistryTest()
    {
        // Keys open through the driver's registry-key functions, the same pair openKey() calls
        // directly, so what one registry saves is what a later one on the same key loads.
        engine().setPersistKeyFactories(&dxdriver::openRegistryRootKey, &dxdriver::openRegistryChildKey);
        // Logging is switched on because the tests for missing themes and broken pictures read
        // engine().getLog() and logContains().
        engine().setLogging(true);
        // Pictures are published into this theme and published() reads the same one; a test that
        // replaces `custom` must set app.customTheme again, as the loops below do.
        app.customTheme = custom->getTheme();
        openKey();
    }
    ~BuildingCompRegistryTest() override
    {
        // The registry, which was built on key.get(), is released before the key, and the persist
        // roots are cleared so that the game-mode root set by the last test does not carry over
        // into the next test.
        registry = nullptr;
        key = nullptr;
        PersistRootMap::instance().clear();
    }

    void openKey()
    {
        KeyRef root(testsupport::TempStore::openUserKey("V\\G\\registry"));
        ASSERT_TRUE(root);
        // Every registry in this fixture is built on this one child key, and picturesKey() and the
        // assertions on "values" and "buildingwreaths" read it directly.
        key = KeyRef(dxdriver::openRegistryChildKey(root.get(), "buildingcompregistry:bestbuildings"));
        ASSERT_TRUE(key);
    }
    // The registry as it is made on the key now.
    BuildingCompRegistry& make()
    {
        // The old registry is released before a new one is built on the same key, so at most one
        // registry made here is held by the fixture at a time.
        registry = nullptr;
        registry = new BuildingCompRegistry(key.get(), nullptr);
        return *registry;
    }
    // The registry as a new run makes it: every key closed, the store opened again.
    BuildingCompRegistry& restart()
    {
        // Both the registry and the key are released before TempStore::reopen(), so nothing from
        // the old run stays open, and the new registry can only load what the store kept.
        registry = nullptr;
        key = nullptr;
        testsupport::TempStore::reopen();
        openKey();
        return make();
    }
    // The "^comps" child holds one binary value per stored picture, named by its chapter; the
    // tests read and overwrite values such as "ch1" in it.
    KeyRef picturesKey() { return KeyRef(dxdriver::openRegistryChildKey(key.get(), "^comps")); }
    std::vector<std::string> storedPictures()
    {
        std::vector<std::string> names;
        // When listing the names fails, the test fails, but the helper still returns the list,
        // which is then empty.
        EXPECT_TRUE(picturesKey()->getValueNames(names));
        return names;
    }
    engine::Surface* published(const std::string& chapter)
    {
        // A chapter's picture is looked up under "__buildingcomp_" plus the chapter, so "ch1" is
        // looked for as "__buildingcomp_ch1".
        return custom->getTheme()->getSurface("__buildingcomp_" + chapter, true);
    }
    // A solid picture of one ARGB colour, 6 by 4 by default; each test gives its pictures
    // different colours, so stored pixels can be told apart.
    static SurfaceRef picture(uint32_t argb, int width = 6, int height = 4)
    {
        return SurfaceRef(solidSurface(width, height, argb));
    }

    testsupport::TempStore store;
    testsupport::ScopedDataSetStack stack;
    testsupport::FakeVornhelmApp app;
    // A fresh "__custom" data set gives an empty theme; tests replace it to see only what a later
    // load publishes.
    RefPtr<DataSet> custom{new DataSet("__custom", false)};
    KeyRef key;
    RefPtr<BuildingCompRegistry> registry;
};

TEST_F(BuildingCompRegistryTest, ALowerResultKeepsTheRecordAndAnEqualOneReplacesIt)
{
    BuildingCompRegistry& r = make();
    SurfaceRef first = picture(0xff102030);
    SurfaceRef lower = picture(0xff405060);
    SurfaceRef equal = picture(0xff708090);
    std::string wreath;
    int points = 0;

    // 40 makes the first record; 30 is lower, so it returns false and the record keeps the first
    // picture, "star" and 40.
    EXPECT_TRUE(r.recordComponent("ch1", first.get(), "star", 40));
    EXPECT_FALSE(r.recordComponent("ch1", lower.get(), "coin", 30));
    EXPECT_EQ(r.lookup("ch1", wreath, points), first.get());
    EXPECT_EQ(wreath, "star");
    EXPECT_EQ(points, 40);

    // An equal 40 counts as a new best: the call returns true, and the picture and the wreath
    // become those of the new call.
    EXPECT_TRUE(r.recordComponent("ch1", equal.get(), "coin", 40));
    EXPECT_EQ(r.lookup("ch1", wreath, points), equal.get());
    EXPECT_EQ(wreath, "coin");
    EXPECT_EQ(points, 40);

    // Chapters are told apart exactly, case included.
    EXPECT_EQ(r.lookup("CH1", wreath, points), nullptr);
    EXPECT_TRUE(r.recordComponent("CH1", lower.get(), "x", 1));
    // getChapterNames adds into the set it is given and returns the registry's chapter count: here
    // it returns 2 while the set ends up with 3 names.
    std::set<std::string> names{"other"};
    EXPECT_EQ(r.getChapterNames(names), 2);
    EXPECT_EQ(names, (std::set<std::string>{"CH1", "ch1", "other"}));
}

TEST_F(BuildingCompRegistryTest, RecordsSurviveARestartWithTheSamePixels)
{
    {
        BuildingCompRegistry& r = make();
        SurfaceRef tower = picture(0xff204080, 5, 3);
        // A red pixel at the far corner (4, 2) of a 5 by 3 picture shows whether rows and columns
        // come back in the same place.
        testsupport::setPixel(tower.get(), 4, 2, 0xffff0000);
        // A building picture has soft edges: premultiplied, half covered.
        tower->setAlphaMode(engine::ALPHA_BLEND, 0);
        // The pixel is set after the switch to blending, and it must come back unchanged as
        // 0x80402010 together with ALPHA_BLEND.
        testsupport::setPixel(tower.get(), 0, 1, 0x80402010);
        r.recordComponent("ch1", tower.get(), "star", 9);
        // The temporary picture is released at the end of this statement, but "ch2" still loads
        // after the restart.
        r.recordComponent("ch2", picture(0xff00ff00).get(), "coin", 4);
    }
    BuildingCompRegistry& r = restart();
    std::string wreath;
    int points = 0;
    engine::Surface* tower = r.lookup("ch1", wreath, points);
    ASSERT_TRUE(tower);
    EXPECT_EQ(wreath, "star");
    EXPECT_EQ(points, 9);
    ASSERT_EQ(tower->getWidth(), 5);
    ASSERT_EQ(tower->getHeight(), 3);
    EXPECT_EQ(pixelAt(tower, 0, 0), 0xff204080u);
    EXPECT_EQ(pixelAt(tower, 4, 2), 0xffff0000u);
    EXPECT_EQ(pixelAt(tower, 0, 1), 0x80402010u);
    EXPECT_EQ(tower->getAlphaMode(), engine::ALPHA_BLEND);
    ASSERT_TRUE(r.lookup("ch2", wreath, points));
    EXPECT_EQ(points, 4);
    EXPECT_TRUE(key->verify());
}

TEST_F(BuildingCompRegistryTest, ASaveStoresOnePictureValuePerPicturedChapterAndNothingElse)
{
    BuildingCompRegistry& r = make();
    r.recordComponent("ch1", picture(0xff112233).get(), "star", 5);
    // A null picture and a 0 by 0 picture both keep their points, but they get no value in the
    // pictures' key, as the list checked below shows.
    r.recordComponent("ch2", nullptr, "coin", 3);
    r.recordComponent("ch3", SurfaceRef(engine().createSurface(0, 0)).get(), "", 2);
    r.recordComponent("ch4", picture(0xff445566).get(), "coin", 7);
    // A value left in the pictures' key by an older run goes with the next save.
    picturesKey()->setBinary("stale", "x", 1);
    // 6 is above the stored 5, so this record wins and starts the save that drops "stale".
    r.recordComponent("ch1", picture(0xff778899).get(), "star", 6);

    EXPECT_EQ(storedPictures(), (std::vector<std::string>{"ch1", "ch4"}));
    std::map<std::string, int> values;
    ASSERT_TRUE(key->getIntMap("values", values));
    EXPECT_EQ(values, (std::map<std::string, int>{{"ch1", 6}, {"ch2", 3}, {"ch3", 2}, {"ch4", 7}}));
    std::map<std::string, std::string> wreaths;
    ASSERT_TRUE(key->getStringMap("buildingwreaths", wreaths));
    EXPECT_EQ(wreaths.at("ch4"), "coin");

    // A chapter without a picture has no building to show, but it is held.
    BuildingCompRegistry& again = restart();
    std::string wreath;
    int points = 0;
    EXPECT_EQ(again.lookup("ch2", wreath, points), nullptr);
    std::set<std::string> names;
    // All four chapters come back after the restart, the two without pictures included.
    EXPECT_EQ(again.getChapterNames(names), 4);
}

TEST_F(BuildingCompRegistryTest, PicturesArePublishedAtLoadAndOnRecordOnlyWithAddSurfaces)
{
    struct Case {
        const char* name;
        bool addSurfaces;
    };
    // The two passes share one key, so each pass first removes the stored pictures and resets the
    // stored "addsurfs" switch to 0.
    for (const Case& c : {Case{"off", false}, Case{"on", true}}) {
        SCOPED_TRACE(c.name);
        custom = new DataSet("__custom", false);
        app.customTheme = custom->getTheme();
        key->deleteChild("^comps", true);
        key->setInt("addsurfs", 0);
        {
            BuildingCompRegistry& r = make();
            r.setAddSurfaces(c.addSurfaces);
            r.recordComponent("ch1", picture(0xff010203).get(), "star", 5);
        }
        // The registry is still alive here, because the member keeps it, so this checks publishing
        // on record, not on release.
        EXPECT_EQ(published("ch1") != nullptr, c.addSurfaces);

        // The stored switch publishes the stored pictures when a new run loads them.
        custom = new DataSet("__custom", false);
        app.customTheme = custom->getTheme();
        BuildingCompRegistry& r = restart();
        EXPECT_EQ(r.getAddSurfaces(), c.addSurfaces);
        engine::Surface* shown = published("ch1");
        EXPECT_EQ(shown != nullptr, c.addSurfaces);
        std::string wreath;
        int points = 0;
        if (shown) {
            // The surface that is published is the very object that lookup returns.
            EXPECT_EQ(shown, r.lookup("ch1", wreath, points));
        }
        r.recordComponent("ch2", picture(0xff040506).get(), "coin", 2);
        EXPECT_EQ(published("ch2") != nullptr, c.addSurfaces);
    }
}

TEST_F(BuildingCompRegistryTest, SwitchingAddSurfacesOnPublishesThePicturesHeld)
{
    BuildingCompRegistry& r = make();
    r.recordComponent("ch1", picture(0xff010203).get(), "star", 5);
    ASSERT_EQ(published("ch1"), nullptr);
    r.setAddSurfaces(true);
    std::string wreath;
    int points = 0;
    EXPECT_EQ(published("ch1"), r.lookup("ch1", wreath, points));
}

// Both pictures are recorded with the switch on and no theme; the log is cleared before the
// restart, so only the load's lines are read.
TEST_F(BuildingCompRegistryTest, WithoutACustomThemeNothingIsPublishedAndOneLineIsLogged)
{
    app.customTheme = nullptr;
    {
        BuildingCompRegistry& r = make();
        r.setAddSurfaces(true);
        r.recordComponent("ch1", picture(0xff010203).get(), "star", 5);
        r.recordComponent("ch2", picture(0xff040506).get(), "coin", 3);
    }
    engine().clearLog();
    BuildingCompRegistry& r = restart();
    EXPECT_TRUE(r.getAddSurfaces());
    std::string wreath;
    int points = 0;
    // Records still load without a theme; only publishing is left out.
    EXPECT_TRUE(r.lookup("ch2", wreath, points));
    EXPECT_EQ(published("ch1"), nullptr);
    const std::string log = engine().getLog();
    const size_t first = log.find("NO \"__custom\" THEME");
    ASSERT_NE(first, std::string::npos) << log;
    // Searching again from just past the first match finds nothing: the message comes once,
    // although two pictures were loaded.
    EXPECT_EQ(log.find("NO \"__custom\" THEME", first + 1), std::string::npos) << log;
}

// A damaged store may announce a picture of any size: one over the cap is
// never copied out, only logged, and the other chapters' pictures load.
TEST_F(BuildingCompRegistryTest, AStoredPictureOverTheCapIsSkippedUnreadAndLogged)
{
    {
        BuildingCompRegistry& r = make();
        r.recordComponent("ch1", picture(0xff010203).get(), "star", 5);
        r.recordComponent("ch2", picture(0xff040506).get(), "coin", 3);
    }
    // The value is one byte over kMaxPictureBytes, written straight over "ch1"'s stored picture.
    const std::string huge(BuildingCompRegistry::kMaxPictureBytes + 1, 'x');
    ASSERT_TRUE(picturesKey()->setBinary("ch1", huge.data(), static_cast<uint32_t>(huge.size())));
    engine().clearLog();
    BuildingCompRegistry& r = restart();
    std::string wreath;
    int points = 0;
    EXPECT_EQ(r.lookup("ch1", wreath, points), nullptr);
    EXPECT_TRUE(engine().logContains("THE STORED PICTURE OF \"ch1\" IS TOO LARGE (" +
                                     std::to_string(huge.size()) + " BYTES); SKIPPED"))
        << engine().getLog();
    EXPECT_TRUE(r.lookup("ch2", wreath, points));
    EXPECT_EQ(points, 3);
}

TEST_F(BuildingCompRegistryTest, AStoredPictureThatDoesNotDecodeIsSkippedAndLoggedWhileItsRecordStays)
{
    {
        BuildingCompRegistry& r = make();
        // The switch is on so that published() can show the broken picture is not published while
        // "ch2" is.
        r.setAddSurfaces(true);
        r.recordComponent("ch1", picture(0xff010203).get(), "star", 5);
        r.recordComponent("ch2", picture(0xff040506).get(), "coin", 3);
    }
    struct Case {
        const char* name;
        std::string bytes;
        bool logged;
    };
    // The first getBinary call, with no buffer, gives the size used for the vector; the second
    // copies the real stored PNG, which the "cut short" case halves.
    const std::string png = [&] {
        std::vector<char> bytes(picturesKey()->getBinary("ch1", nullptr, 0));
        picturesKey()->getBinary("ch1", bytes.data(), static_cast<uint32_t>(bytes.size()));
        return std::string(bytes.begin(), bytes.end());
    }();
    // An empty stored value also fails to load, but it is not logged as a failed decode.
    const Case cases[] = {
        {"not a picture", "certainly not a picture", true},
        {"cut short", png.substr(0, png.size() / 2), true},
        {"empty", std::string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picturesKey()->setBinary("ch1", c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        custom = new DataSet("__custom", false);
        app.customTheme = custom->getTheme();
        engine().clearLog();
        BuildingCompRegistry& r = restart();

        std::string wreath;
        int points = 0;
        EXPECT_EQ(r.lookup("ch1", wreath, points), nullptr);
        EXPECT_EQ(published("ch1"), nullptr);
        EXPECT_EQ(engine().logContains("PICTURE OF \"ch1\" DOES NOT DECODE"), c.logged) << engine().getLog();
        EXPECT_TRUE(r.lookup("ch2", wreath, points));
        EXPECT_TRUE(published("ch2"));
        std::set<std::string> names;
        // The chapter with the broken picture still counts, and its points stay at 5 in "values".
        EXPECT_EQ(r.getChapterNames(names), 2);
        std::map<std::string, int> values;
        ASSERT_TRUE(key->getIntMap("values", values));
        EXPECT_EQ(values.at("ch1"), 5);
        // The broken picture is gone from the store; a better result brings one back.
        EXPECT_EQ(storedPictures(), (std::vector<std::string>{"ch2"}));
        // 4 is below the kept 5 and is refused; the equal 5 is taken and gives "ch1" a picture
        // again, which the next pass overwrites at the start.
        EXPECT_FALSE(r.recordComponent("ch1", picture(0xff070809).get(), "star", 4));
        EXPECT_TRUE(r.recordComponent("ch1", picture(0xff070809).get(), "star", 5));
        EXPECT_TRUE(r.lookup("ch1", wreath, points));
    }
}

TEST_F(BuildingCompRegistryTest, TheRegistrysRegistrationMakesTheRegistryAGameModeRestores)
{
    // The default factory entry is added to a data set on the stack, the factory slot is emptied,
    // and the game layer's registration fills it again.
    RefPtr<DataSet> bottom(new DataSet("bottom", false));
    stack->push(bottom.get(), "bottom");
    BuildingCompRegistryFactory::addDefault(*bottom);
    testsupport::ScopedFactorySlots slots;
    slots.empty<BuildingCompRegistryFactory>();
    registerBuildingCompRegistryFactory();
    KeyRef mode(testsupport::TempStore::openUserKey("V\\G\\users\\bea\\gamemode:storymode"));
    // The game-mode root is a user key of its own, apart from the fixture's key.
    setPersistRoot(kPersistRootGameMode, mode.get());

    {
        // Restoring by type name and the name "bestbuildings", with "__default" as the fallback,
        // gives a BuildingCompRegistry on that root.
        RefPtr<IBuildingCompRegistry> best = restorePersistedRefNamed<IBuildingCompRegistry, BuildingCompRegistryFactory>(
            kPersistRootGameMode, IBuildingCompRegistry::kPersistedTypeName, "bestbuildings", "__default");
        ASSERT_TRUE(dynamic_cast<BuildingCompRegistry*>(best.get()));
        best->recordComponent("ch1", picture(0xff010203).get(), "star", 5);
    }
    // The first registry was released at the end of the block, so this second restore must load
    // ch1 from the store.
    RefPtr<IBuildingCompRegistry> best = restorePersistedRefNamed<IBuildingCompRegistry, BuildingCompRegistryFactory>(
        kPersistRootGameMode, IBuildingCompRegistry::kPersistedTypeName, "bestbuildings", "__default");
    ASSERT_TRUE(best);
    std::string wreath;
    int points = 0;
    EXPECT_TRUE(best->lookup("ch1", wreath, points));
    EXPECT_EQ(points, 5);
}

} // namespace
