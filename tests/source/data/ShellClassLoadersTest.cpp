// The shell's data elements read through the real loaders: "appoptions"
// (defaults, difficulty modes, the store location check), "scene",
// "debugmanager", "mousecursormgr", "highscorescreen", "tooltip",
// "tooltipbackgroundset" and "journalclass"; and the registry rows of these
// and the campaign's "gamemode", "gameoptions", "gamestats" and
// "gamestatsscreen".

#include "engine/Random.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/data/DataSetLoader.h"
#include "source/data/IVornhelmDataSet.h"
#include "source/data/VornhelmLoader.h"
#include "source/data/GameModeClassLoader.h"
#include "source/data/GameStatsClassLoader.h"
#include "source/data/GameStatsScreenClassLoader.h"
#include "source/data/HighScoreScreenClassLoader.h"
#include "source/data/LoaderRegistry.h"
#include "source/data/MouseCursorMgrClassLoader.h"
#include "source/data/VornhelmAppClassLoader.h"
#include "source/data/VornhelmDebugManagerClassLoader.h"
#include "source/data/VornhelmGameMgrClassLoader.h"
#include "source/data/VornhelmJournalClassLoader.h"
#include "source/data/VornhelmSceneClassLoader.h"
#include "source/data/VornhelmTooltipBackgroundSetClassLoader.h"
#include "source/data/VornhelmTooltipClassLoader.h"
#include "tests/source/data/DataFileTest.h"
#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

using datatest::inFile;

// Reads elements of the shell's data classes from text wrapped in a vornhelmdata root and looks
// items up in the resulting set.
class ShellClassLoaders : public datatest::DataFileTest {
protected:
    // The item of class T and name after reading the elements as one file.
    template <class T>
    T* loadOne(const std::string& elements, const std::string& name)
    {
        // The loaded set is kept in the fixture, so the returned pointer stays usable after this
        // returns.
        set = loadText("<vornhelmdata>" + elements + "</vornhelmdata>");
        T* item = findDataItemAs<T>(name, set.get());
        // EXPECT rather than ASSERT, since a function returning a value cannot use ASSERT; callers
        // ASSERT on the result again.
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    std::string errorOf(const std::string& elements)
    {
        // Returns the error text of a load that is meant to fail, for comparison with inFile's
        // wrapped message.
        return loadTextError("<vornhelmdata>" + elements + "</vornhelmdata>");
    }

    RefPtr<DataSet> set;
};

TEST_F(ShellClassLoaders, EachTagHasItsRowUnderItsClassName)
{
    struct Row {
        const char* tag;
        const char* className;
        LoaderFactory factory;
    };
    // Both lookups must yield the same create function; the tag and class name can differ, as
    // "gameoptions" maps to the game manager class.
    const LoaderRegistry& registry = getLoaderRegistry();
    for (const Row& row : {
             Row{"scene", "vornhelmsceneclass", &VornhelmSceneClassLoader::create},
             Row{"tooltip", "vornhelmtooltipclass", &VornhelmTooltipClassLoader::create},
             Row{"gameoptions", "vornhelmgamemgrclass", &VornhelmGameMgrClassLoader::create},
             Row{"appoptions", "vornhelmappclass", &VornhelmAppClassLoader::create},
             Row{"journalclass", "vornhelmjournalclass", &VornhelmJournalClassLoader::create},
             Row{"tooltipbackgroundset", "vornhelmtooltipbackgroundsetclass",
                 &VornhelmTooltipBackgroundSetClassLoader::create},
             Row{"debugmanager", "vornhelmdebugmanagerclass", &VornhelmDebugManagerClassLoader::create},
             Row{"mousecursormgr", "mousecursormgrclass", &MouseCursorMgrClassLoader::create},
             Row{"highscorescreen", "highscorescreenclass", &HighScoreScreenClassLoader::create},
             Row{"gamemode", "gamemodeclass", &GameModeClassLoader::create},
             Row{"gamestats", "gamestatsclass", &GameStatsClassLoader::create},
             Row{"gamestatsscreen", "gamestatsscreenclass", &GameStatsScreenClassLoader::create},
         }) {
        EXPECT_EQ(registry.findByTag(row.tag), row.factory) << row.tag;
        EXPECT_EQ(registry.findByClassName(row.className), row.factory) << row.tag;
    }
}

TEST_F(ShellClassLoaders, AppOptionsTakeTheirFixedDefaults)
{
    // Written "Std" but found as "std", so item names are lower-cased on load.
    VornhelmAppClass* app = loadOne<VornhelmAppClass>(R"(<appoptions name="Std" vendorname="V" gamekey="G"/>)", "std");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->lowPriorityTargetFps, 10);
    EXPECT_EQ(app->targetFps, 60);
    EXPECT_EQ(app->screenDimensions.x, 800);
    EXPECT_EQ(app->screenDimensions.y, 600);
    EXPECT_EQ(app->gameVersion, "1.0");
    EXPECT_EQ(app->gameBuild, 0);
    EXPECT_FALSE(app->allowDebugActions);
    EXPECT_EQ(app->defaultDifficultyMode, "medium");
    // The store path is built from vendorname and gamekey: "Software\\" + vendor + "\\" + key.
    EXPECT_EQ(app->getStorePath(), "Software\\V\\G");
    // Every text option left unset reads as empty.
    for (const std::string* text :
         {&app->gameTitle, &app->sceneClass, &app->mainMenuLayout, &app->optionsMenuLayout, &app->userSelectLayout,
          &app->userDeleteLayout, &app->userEntryLayout, &app->loadingScreenLayout, &app->initialDataset,
          &app->titleMusic, &app->highScoreMenuLayout, &app->buildName, &app->askNewGameLayout,
          &app->quitConfirmDialog, &app->windowOverLayout})
        EXPECT_EQ(*text, "");
    EXPECT_TRUE(app->difficultyModes.empty());
}

TEST_F(ShellClassLoaders, AppOptionsReadEveryKey)
{
    VornhelmAppClass* app = loadOne<VornhelmAppClass>(
        R"(<appoptions name="std" lowprioritytargetfps="5" targetfps="30" screendimensions="1024,768"
              vendorname="Glimmerock" gamekey="Game" gametitle="T" sceneclass="main" mainmenulayout="m.xml"
              optionsmenulayout="o.xml" userselectlayout="us.xml" userdeletelayout="ud.xml"
              userentrylayout="ue.xml" loadingscreenlayout="l.xml" initialdataset="main" titlemusic="title"
              highscoremenulayout="h.xml" buildname="nightly" gameversion="2.1" gamebuild="7"
              allowdebugactions="true" asknewgamelayout="a.xml" quitconfirmdialog="q.xml"
              windowoverlayout="w.xml" defaultdifficultymode="hard"/>)",
        "std");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->lowPriorityTargetFps, 5);
    EXPECT_EQ(app->targetFps, 30);
    EXPECT_EQ(app->screenDimensions.x, 1024);
    EXPECT_EQ(app->screenDimensions.y, 768);
    // Built the same way: vendor "Glimmerock" and key "Game" give "Software\\Glimmerock\\Game".
    EXPECT_EQ(app->getStorePath(), "Software\\Glimmerock\\Game");
    const std::vector<std::string> texts{app->gameTitle,        app->sceneClass,          app->mainMenuLayout,
                                         app->optionsMenuLayout, app->userSelectLayout,   app->userDeleteLayout,
                                         app->userEntryLayout,  app->loadingScreenLayout, app->initialDataset,
                                         app->titleMusic,       app->highScoreMenuLayout, app->buildName,
                                         app->gameVersion,      app->askNewGameLayout,    app->quitConfirmDialog,
                                         app->windowOverLayout, app->defaultDifficultyMode};
    // The strings are compared in the same order as the attributes, so a key read into the wrong
    // field fails here.
    EXPECT_EQ(texts, (std::vector<std::string>{"T", "main", "m.xml", "o.xml", "us.xml", "ud.xml", "ue.xml", "l.xml",
                                               "main", "title", "h.xml", "nightly", "2.1", "a.xml", "q.xml", "w.xml",
                                               "hard"}));
    EXPECT_EQ(app->gameBuild, 7);
    EXPECT_TRUE(app->allowDebugActions);
}

TEST_F(ShellClassLoaders, AppOptionsWithoutASafeStoreLocationStopTheLoad)
{
    // One message covers every refused case; inFile adds the file name the loader reports.
    const std::string refused = inFile(R"(APPOPTIONS std NEEDS A SAFE "vendorname" AND "gamekey")", "data.xml");
    // The refused cases are: vendorname missing, gamekey missing, empty vendorname, a slash, a
    // backslash, gamekey "..", a leading dot and a leading space.
    for (const char* attributes : {R"(vendorname="V")", R"(gamekey="G")", R"(vendorname="" gamekey="G")",
                                   R"(vendorname="a/b" gamekey="G")", R"(vendorname="a\b" gamekey="G")",
                                   R"(vendorname="V" gamekey="..")", R"(vendorname=".V" gamekey="G")",
                                   R"(vendorname=" V" gamekey="G")"})
        EXPECT_EQ(errorOf(std::string(R"(<appoptions name="std" )") + attributes + "/>"), refused) << attributes;
}

TEST_F(ShellClassLoaders, DifficultyModesAreKeyedByNameAndTheLaterOneWins)
{
    VornhelmAppClass* app = loadOne<VornhelmAppClass>(R"(<appoptions name="std" vendorname="V" gamekey="G">
            <difficultymode name="easy" herogamemgrclass="h1" zengamemgrclass="z1"/>
            <difficultymode name="easy" herogamemgrclass="h2"/>
            <difficultymode name="hard" zengamemgrclass="z3"/>
        </appoptions>)",
                                                      "std");
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->difficultyModes.size(), 2u);
    // The second "easy" replaces the first entirely: its missing zengamemgrclass reads as empty,
    // not as the earlier "z1".
    EXPECT_EQ(app->difficultyModes["easy"], (DifficultyMode{"h2", ""}));
    EXPECT_EQ(app->difficultyModes["hard"], (DifficultyMode{"", "z3"}));

    // A difficultymode without a name stops the whole load.
    EXPECT_EQ(errorOf(R"(<appoptions name="std" vendorname="V" gamekey="G"><difficultymode herogamemgrclass="h"/>
                         </appoptions>)"),
              inFile("DIFFICULTY MODES NEED NAMES!", "data.xml"));
}

TEST_F(ShellClassLoaders, SceneOrderIsLowerCasedWhileLayerNamesStayAsWritten)
{
    // The layer order "Sky,,menu" drops its empty item and lower-cases the rest. The nameless
    // region and the nameless layer are not kept.
    VornhelmSceneClass* scene = loadOne<VornhelmSceneClass>(R"(<scene name="s" layerorder="Sky,,menu" defaultregion="land">
            <region name="land" pos="0,600"/><region pos="1,1"/>
            <layer name="a" darkenlayer="true" tietoregion="land"/><layer name="Sky"/><layer baseoffset="3,3"/>
        </scene>)",
                                                            "s");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getLayerOrder(), (std::vector<std::string>{"sky", "menu"}));
    // The default darken layer is the one with darkenlayer="true", here "a".
    EXPECT_EQ(scene->getDefaultDarkenLayer(), "a");
    ASSERT_EQ(scene->getLayers().size(), 2u);
    EXPECT_NE(scene->findLayer("Sky"), nullptr);
    EXPECT_EQ(scene->findLayer("sky"), nullptr);  // so the order never makes it
    ASSERT_NE(scene->findLayer("a"), nullptr);
    EXPECT_TRUE(scene->findLayer("a")->darkenLayer);
    EXPECT_EQ(scene->findLayer("a")->tieToRegion, "land");
    // Layer "a" sets only tietoregion, yet its baseRegion reads "land" too.
    EXPECT_EQ(scene->findLayer("a")->baseRegion, "land");
    ASSERT_EQ(scene->getRegions().size(), 1u);
    // Only the named region remains, so its pos "0,600" gives y 600.
    EXPECT_EQ(scene->findRegion("land")->pos.y, 600.0f);

    // An unknown child element is refused, and the message names the tag, the class and the item.
    EXPECT_EQ(errorOf(R"(<scene name="s"><layers/></scene>)"),
              inFile("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG layers AND CURRENTTAG __root while loading "
                     "vornhelmsceneclass / s",
                     "data.xml"));
}

TEST_F(ShellClassLoaders, DebugManagerNamesItsLayer)
{
    // Two managers in one file: one with scenelayer, and one without to show the default.
    set = loadText(R"(<vornhelmdata><debugmanager name="std" scenelayer="debug"/><debugmanager name="bare"/>
                      </vornhelmdata>)");
    ASSERT_NE(findDataItemAs<VornhelmDebugManagerClass>("std", set.get()), nullptr);
    EXPECT_EQ(findDataItemAs<VornhelmDebugManagerClass>("std", set.get())->sceneLayer, "debug");
    ASSERT_NE(findDataItemAs<VornhelmDebugManagerClass>("bare", set.get()), nullptr);
    // With no scenelayer the layer name is empty.
    EXPECT_EQ(findDataItemAs<VornhelmDebugManagerClass>("bare", set.get())->sceneLayer, "");
}

TEST_F(ShellClassLoaders, CursorsNeedAPictureAndAViewMode)
{
    // The manager's own hardwarecursorimg is not what a cursor needs; each cursor has to name its
    // own image or resourceid.
    MouseCursorMgrClass* cursors = loadOne<MouseCursorMgrClass>(R"(<mousecursormgr name="std" hardwarecursorimg="x">
            <cursor resourceid="3" viewmodes="a"/>
            <cursor hardwarecursorimg="hand" transparentcolor="1,0,1" viewmodes="OverButton,,overcell"/>
        </mousecursormgr>)",
                                                                "std");
    ASSERT_NE(cursors, nullptr);
    ASSERT_EQ(cursors->cursors.size(), 2u);
    EXPECT_EQ(cursors->cursors[0].resourceId, 3);
    EXPECT_EQ(cursors->cursors[0].viewModes, (std::set<std::string>{"a"}));
    EXPECT_EQ(cursors->cursors[1].hardwareCursorImg, "hand");
    // View modes are lower-cased and split on commas, and the empty item is dropped:
    // "OverButton,,overcell" gives two modes.
    EXPECT_EQ(cursors->cursors[1].viewModes, (std::set<std::string>{"overbutton", "overcell"}));

    const std::string refused =
        inFile("MOUSE CURSOR NEEDS A hardwarecursorimg OR A resourceid AND SOME viewmodes", "data.xml");
    // Refused in turn: view modes that are all empty, no view modes, no picture, and resourceid 0,
    // which counts as no picture.
    for (const char* cursor : {R"(hardwarecursorimg="c" viewmodes=",,")", R"(hardwarecursorimg="c")",
                               R"(viewmodes="a")", R"(resourceid="0" viewmodes="a")"})
        EXPECT_EQ(errorOf(std::string(R"(<mousecursormgr name="std"><cursor )") + cursor + "/></mousecursormgr>"),
                  refused)
            << cursor;
}

TEST_F(ShellClassLoaders, HighScoreEntriesKeepTheLaterNameFirstAndSeedMissingScores)
{
    // The two entries at 500 and the nameless-score entry "c" show the ordering and the seeding;
    // the repeated hidecomponent collapses in the set.
    HighScoreScreenClass* scores = loadOne<HighScoreScreenClass>(R"(<highscorescreen name="Timed" layout="h.xml">
            <entry name="a" score="500"/><entry name="b" score="500"/><entry name="c"/>
            <hidecomponent name="title"/><hidecomponent name="title"/>
        </highscorescreen>)",
                                                                 "timed");
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->name, "timed");
    EXPECT_EQ(scores->layout, "h.xml");
    // With no max given, maxEntries is 12.
    EXPECT_EQ(scores->maxEntries, 12);
    ASSERT_EQ(scores->defaultEntries.size(), 2u);
    // Both names share score 500, and the later "b" is put in front of "a".
    EXPECT_EQ(scores->defaultEntries[500], (std::deque<std::string>{"b", "a"}));
    // Only "c" can sit under another score, since it had none; the checks show its seeded score is
    // a multiple of 10 in [1000, 20000].
    for (const auto& [score, names] : scores->defaultEntries) {
        if (score == 500)
            continue;
        EXPECT_EQ(names, std::deque<std::string>{"c"});
        EXPECT_GE(score, 1000);
        EXPECT_LE(score, 20000);
        EXPECT_EQ(score % 10, 0);
    }
    EXPECT_EQ(scores->hideComponents, std::set<std::string>{"title"});

    // An entry or hidecomponent without a name stops the load.
    EXPECT_EQ(errorOf(R"(<highscorescreen name="t"><entry score="5"/></highscorescreen>)"),
              inFile("NAMELESS ENTRY", "data.xml"));
    EXPECT_EQ(errorOf(R"(<highscorescreen name="t"><hidecomponent/></highscorescreen>)"),
              inFile("NAMELESS HIDECOMPONENT", "data.xml"));
}

// The defaults are drawn on the loader's worker thread, which takes its seed
// from the start seed: loads on fresh workers after the same start seed give
// the same scores, after another start seed others, and they are the
// engine's numbers from the worker's seed.
TEST_F(ShellClassLoaders, SeededHighScoresComeFromTheEngineGenerator)
{
    // Four unscored entries need four draws, so a different seed is very likely to change at least
    // one of them.
    const std::vector<std::string> names = {"a", "b", "c", "d"};
    std::string entries;
    for (const std::string& name : names)
        entries += "<entry name=\"" + name + "\"/>";
    write("data.xml", "<vornhelmdata><highscorescreen name=\"t\">" + entries + "</highscorescreen></vornhelmdata>");
    RefPtr<DataSetLoaderClass> list(new DataSetLoaderClass);
    list->name = "scores";
    // A loader list with this one file, so a DataSetLoader can read it on its worker.
    list->files.push_back({"data.xml", "Scores", 0, false});

    // Each entry's score, in the order of the names.
    auto loadOnAWorker = [&](uint32_t startSeed) {
        // The start seed has to be set before the loader starts, because the worker takes its seed
        // when it begins.
        engine::setStartSeed(startSeed);
        RefPtr<DataSetLoader> loader(new DataSetLoader(list.get()));
        loader->start(VornhelmLoader::kPriorityNormal);
        // A -1 stays for any name whose score is never found, including when the load does not
        // finish.
        std::vector<int> scores(names.size(), -1);
        EXPECT_TRUE(testsupport::eventually([&] { return loader->isDone(); })) << loader->errorText();
        if (!loader->isDone())
            return scores;
        RefPtr<DataSet> loaded = loader->takeDataSet()->getDataSet();
        HighScoreScreenClass* screen = findDataItemAs<HighScoreScreenClass>("t", loaded.get());
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return scores;
        // The scores map is inverted back to the order of the names, so the runs can be compared
        // as vectors.
        for (const auto& [score, holders] : screen->defaultEntries)
            for (const std::string& holder : holders)
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == holder)
                        scores[i] = score;
        return scores;
    };
    const std::vector<int> first = loadOnAWorker(1234);
    // The same start seed on a fresh worker gives the same four scores.
    EXPECT_EQ(loadOnAWorker(1234), first);
    EXPECT_NE(loadOnAWorker(4321), first);

    // Seeds this thread the way the worker was seeded, from the first thread seed after start seed
    // 1234.
    engine::setStartSeed(1234);
    engine::srand(engine::nextThreadSeed());
    // Drawing here in name order must match the worker's scores, which requires the worker to draw
    // one score per entry in document order.
    for (int score : first)
        EXPECT_EQ(score, HighScoreScreenClass::randomDefaultScore());
}

TEST_F(ShellClassLoaders, ATooltipInheritsAnEarlierOneButNotItsSeenList)
{
    // "T" becomes "t", so u's baseclass="t" finds it; v has no base, so it shows the plain
    // defaults.
    set = loadText(R"(<vornhelmdata>
        <tooltip name="T" fadetime="2" backgroundlayoutset="std" contentlayout="t.xml" lifetime="4"
                 revealsound="ping" markseen="t,Other"/>
        <tooltip name="u" baseclass="t" revealsound="s"/>
        <tooltip name="v" markseen="x,,Y"/>
    </vornhelmdata>)");
    VornhelmTooltipClass* u = findDataItemAs<VornhelmTooltipClass>("u", set.get());
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->name, "u");
    EXPECT_EQ(u->fadeTime, 2.0f);
    EXPECT_EQ(u->backgroundLayoutSet, "std");
    EXPECT_EQ(u->contentLayout, "t.xml");
    EXPECT_EQ(u->lifetime, 4.0f);
    // u keeps t's fade time, layouts and lifetime but uses its own reveal sound.
    EXPECT_EQ(u->revealSound, "s");
    // t's markseen list is not inherited; with none given, u's list holds only its own name.
    EXPECT_EQ(u->markSeen, std::set<std::string>{"u"});
    VornhelmTooltipClass* v = findDataItemAs<VornhelmTooltipClass>("v", set.get());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->fadeTime, 1.0f);
    EXPECT_EQ(v->lifetime, 0.0f);
    // An explicit markseen is lower-cased with its empty item dropped, and v's own name is not
    // added to it.
    EXPECT_EQ(v->markSeen, (std::set<std::string>{"x", "y"}));

    // The suppression object is scoped to this test's end and covers the failing load below.
    DataErrorSuppression quiet;
    // The base is looked up when the derived tooltip is read, so a base written later in the file
    // is not found.
    EXPECT_EQ(errorOf(R"(<tooltip name="u" baseclass="v"/><tooltip name="v"/>)"),
              inFile("NO SUPER CLASS FOUND WITH NAME v for Tooltip u", "data.xml"));
}

TEST_F(ShellClassLoaders, TooltipBackgroundSetsAndJournalsReadTheirValues)
{
    // Only some corner layouts and points are given, so the rest show their defaults.
    set = loadText(R"(<vornhelmdata>
        <tooltipbackgroundset name="std" upperleftlayout="ul.xml" lowerrightlayout="lr.xml"
                              lowerlefttargetpoint="4,5"/>
        <journalclass name="std" layoutfile="j.xml" scrollspeedmult="2" autoclose="TRUE" autopageup="true"/>
    </vornhelmdata>)");
    VornhelmTooltipBackgroundSetClass* corners = findDataItemAs<VornhelmTooltipBackgroundSetClass>("std", set.get());
    ASSERT_NE(corners, nullptr);
    EXPECT_EQ(corners->upperLeftLayout, "ul.xml");
    // Unset corner layouts read as empty and unset target points as zero.
    EXPECT_EQ(corners->upperRightLayout, "");
    EXPECT_EQ(corners->lowerRightLayout, "lr.xml");
    EXPECT_EQ(corners->lowerLeftTargetPoint.x, 4.0f);
    EXPECT_EQ(corners->lowerLeftTargetPoint.y, 5.0f);
    EXPECT_EQ(corners->upperRightTargetPoint.x, 0.0f);

    VornhelmJournalClass* journal = findDataItemAs<VornhelmJournalClass>("std", set.get());
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->layoutFile, "j.xml");
    // Unset journal values keep their defaults: fadeTime 1 and scrollMinSpeed 0.
    EXPECT_EQ(journal->scrollSpeedMult, 2.0f);
    EXPECT_EQ(journal->fadeTime, 1.0f);
    EXPECT_EQ(journal->scrollMinSpeed, 0.0f);
    EXPECT_FALSE(journal->autoClose);  // only the exact word counts
    EXPECT_TRUE(journal->autoPageUp);

    // Each of these four elements refuses any child element with the opentag-handler error.
    for (const char* tag : {"tooltipbackgroundset", "journalclass", "tooltip", "debugmanager"})
        EXPECT_NE(errorOf(std::string("<") + tag + R"( name="x"><child/></)" + tag + ">")
                      .find("COULD NOT FIND OPENTAG HANDLER FOR NEWTAG child AND CURRENTTAG __root"),
                  std::string::npos)
            << tag;
}

} // namespace
