// A stand-in for a chapter, made through the chapter data class's slot
// (fillSlot; the last made is made()) and restored by the game manager under
// its key. Each new chapter copies the script (script()): its page names,
// description, keypoint, select bonus level, statistics, load flags, level
// (none, or a test's level) and how it ends: on command (succeed,
// fail, addPoints) or once it has been updated for endAfterSeconds, with the
// points it adds first. It records the game manager's calls, and, as the
// host of a running level, the building calls (hostCalls) and the level's
// values; getTierRanks hands out tierRanks.
#pragma once

#include "engine/Object.h"
#include "engine/PersistKey.h"
#include "source/data/VornhelmChapterClass.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/ILevelHost.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmGameMgr.h"
#include "tests/support/game/MadeBySlot.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// Each chapter copies script() when it is built, so a test sets the script before the game manager
// makes the chapter and edits that chapter afterwards through setup.
class StandInChapter final : public engine::Object,
                             public VornhelmPersistedClassInstance<VornhelmChapterClass>,
                             public IVornhelmChapter,
                             public ILevelHost,
                             public MadeBySlot<StandInChapter, VornhelmChapterClass> {
public:
    // What every new chapter starts from.
    struct Script {
        std::vector<std::string> introPages;
        std::vector<std::string> outroPages;
        std::string description = "A stand-in chapter";
        std::string keypoint;
        std::string selectBonusLevel;
        GameStats* stats = nullptr;  // not counted
        IGameLevel* level = nullptr; // not counted
        bool preDataLoaded = true;
        // While the first data is not loaded, updates count ("loading
        // update"); this many load it.
        int preDataLoadedAfterUpdates = 1;
        bool dataLoaded = true;
        bool atFirstLevel = true;
        bool atEnd = false;
        bool tooltipsNow = true;
        // Below 0: the chapter ends only on command.
        float endAfterSeconds = -1.0f;
        bool succeeds = true;
        int pointsAtEnd = 0;
    };
    static Script& script()
    {
        static Script next;
        return next;
    }

    StandInChapter(engine::PersistKey* key = nullptr, VornhelmChapterClass* chapterClass = nullptr)
        : VornhelmPersistedClassInstance<VornhelmChapterClass>(key, chapterClass), setup(script())
    {
        // Without a key the class name stays empty, so getName is empty and getMapKeypoint has
        // only an empty fallback.
        if (key)
            className = key->getString("classname", "");
    }
    ~StandInChapter() override { forgetMade(this); }
    StandInChapter(const StandInChapter&) = delete;
    StandInChapter& operator=(const StandInChapter&) = delete;

    // --- commands ------------------------------------------------------------------------
    void addPoints(int points)
    {
        // Points go to the game manager's score; without a manager they are dropped.
        if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
            manager->addScore(points);
    }
    void succeed() { finish(true); }
    void fail() { finish(false); }

    // --- IVornhelmChapter ------------------------------------------------------------------
    std::string getCurrentLevelName() override { return setup.atEnd ? std::string() : std::string("level"); }
    void beginLoading() override { calls.push_back("beginLoading"); }
    bool isPreDataLoaded() override { return setup.preDataLoaded; }
    void showLoadingScreen() override { calls.push_back("showLoadingScreen"); }
    int getIntroJournalPageCount() override { return static_cast<int>(setup.introPages.size()); }
    // at() throws std::out_of_range for an index outside the pages.
    std::string getIntroJournalPage(int index) override { return setup.introPages.at(static_cast<std::size_t>(index)); }
    void beginDataLoading() override { calls.push_back("beginDataLoading"); }
    bool isDataLoaded() override { return setup.dataLoaded; }
    void finishLoading() override { calls.push_back("finishLoading"); }
    int getOutroJournalPageCount() override { return static_cast<int>(setup.outroPages.size()); }
    std::string getOutroJournalPage(int index) override { return setup.outroPages.at(static_cast<std::size_t>(index)); }
    VornhelmBuilding* getBuilding() override { return nullptr; }
    ISceneObject* getSceneObject() override { return nullptr; }
    void onMouseDown(float x, float y, int button) override
    {
        // Coordinates are truncated toward zero, so (12.7, 3.2) with button 1 records "mouseDown
        // 12,3 1".
        calls.push_back("mouseDown " + std::to_string(static_cast<int>(x)) + "," +
                        std::to_string(static_cast<int>(y)) + " " + std::to_string(button));
    }
    void onMouseWheel(float, float, int delta) override { calls.push_back("mouseWheel " + std::to_string(delta)); }
    void skip() override { calls.push_back("skip"); }
    void update(float seconds) override
    {
        // Every update adds to the time, loading ones included, so chapter time counts loading
        // too.
        updated += seconds;
        if (!setup.preDataLoaded) {
            calls.push_back("loading update");
            // With preDataLoadedAfterUpdates 1 the first update loads the data, with 3 the third
            // does; that update returns before the end check.
            setup.preDataLoaded = ++loadingUpdates >= setup.preDataLoadedAfterUpdates;
            return;
        }
        // Time before startChapter still counts: with endAfterSeconds 2 and 1.5 seconds of updates
        // before the start, the chapter ends on the first update after the start at which the
        // total reaches 2. Points are added before finish, so the score already holds them when
        // done turns true.
        if (setup.endAfterSeconds >= 0.0f && !done && started && updated >= setup.endAfterSeconds) {
            addPoints(setup.pointsAtEnd);
            finish(setup.succeeds);
        }
    }
    std::string getBuildingLayout() override { return buildingLayout; }
    void startChapter() override
    {
        started = true;
        calls.push_back("startChapter");
    }
    // The level is whatever the script names; the chapter never makes one.
    IGameLevel* getCurrentLevel() override { return setup.level; }
    bool isDone() override { return done; }
    void startStatueCoins() override {}
    void waitForLevel() override {}
    void finishChapterNow() override { calls.push_back("finishChapterNow"); }
    float getChapterTime() override { return updated; }
    std::string getThresholdText(int) override { return {}; }
    int getBonusLevelIndex() override { return bonusLevelIndex; }
    void toggleBuildingVisible() override { calls.push_back("toggleBuildingVisible"); }
    void applyBuildingDarkness() override { ++darknessApplied; }
    std::string getPersistName() override { return getPersistKey() ? getPersistKey()->getName() : std::string(); }
    bool isSucceeded() override { return succeeded; }
    bool isAtFirstLevel() override { return setup.atFirstLevel; }
    void forgetSavedState() override { calls.push_back("forgetSavedState"); }
    std::string getName() override { return className; }
    std::string getDescription() override { return setup.description; }
    void setBufferedWorldPoints(const std::string&, int) override {}
    std::string getExplicitSelectBonusLevel() override { return setup.selectBonusLevel; }
    // An empty scripted keypoint falls back to the class name.
    std::string getMapKeypoint() override { return setup.keypoint.empty() ? className : setup.keypoint; }
    GameStats* getStats() override { return setup.stats; }
    float getBuildingDarkness() override { return 0.0f; }
    void setBuildingDarkness(float darkness, bool keepFloor, bool keepCap) override
    {
        // Floats format with six decimals and the bools as 0 or 1, so (0.5, true, false) records
        // "setBuildingDarkness 0.500000 1 0".
        hostCalls.push_back("setBuildingDarkness " + std::to_string(darkness) + " " + std::to_string(keepFloor) +
                            " " + std::to_string(keepCap));
    }
    bool isTooltipProhibited(const std::string& key) override
    {
        for (const std::string& prohibited : prohibitedTooltips)
            if (key.compare(0, key.find('/'), prohibited) == 0)
                return true;
        return false;
    }
    bool canShowTooltips() override { return setup.tooltipsNow; }
    bool isAtEnd() override { return setup.atEnd; }

    // --- ILevelHost ----------------------------------------------------------------------
    void setBuildingTier(const std::string& tier) override { hostCalls.push_back("setBuildingTier " + tier); }
    void getTierRanks(std::vector<RankRecord>& out) override
    {
        hostCalls.push_back("getTierRanks");
        // out receives a full copy of tierRanks, replacing what it held.
        out = tierRanks;
    }
    void fundBuildingTier(const std::string& rank) override { hostCalls.push_back("fundBuildingTier " + rank); }
    // A value set again under the same name replaces the old one; getLevelValue leaves out
    // untouched when the name is missing.
    void setLevelValue(const std::string& name, int value) override { levelValues[name] = value; }
    bool getLevelValue(const std::string& name, int& out) override
    {
        const auto found = levelValues.find(name);
        if (found == levelValues.end())
            return false;
        out = found->second;
        return true;
    }
    void setBuildProgress(float fraction) override
    {
        // to_string gives six decimals, so 0.25 records "setBuildProgress 0.250000".
        hostCalls.push_back("setBuildProgress " + std::to_string(fraction));
    }
    void advanceFinalBuild(float seconds) override
    {
        hostCalls.push_back("advanceFinalBuild " + std::to_string(seconds));
    }
    void resetBuilding() override { hostCalls.push_back("resetBuilding"); }
    void registerBuildingComponent(const std::string& tier, const std::string& rank, int points) override
    {
        hostCalls.push_back("registerBuildingComponent " + tier + " " + rank + " " + std::to_string(points));
    }

    Script setup;
    // The class name stored with the chapter (its item name).
    std::string className;
    std::vector<std::string> prohibitedTooltips;
    std::vector<std::string> calls;
    // The building calls of a hosted level, in order.
    std::vector<std::string> hostCalls;
    std::vector<RankRecord> tierRanks;
    std::map<std::string, int> levelValues;
    float updated = 0.0f;
    int darknessApplied = 0;
    // What a building asks of its chapter (settable).
    int bonusLevelIndex = -1;
    std::string buildingLayout;
    // Loading updates seen since construction, compared with preDataLoadedAfterUpdates.
    int loadingUpdates = 0;
    bool started = false;
    bool done = false;
    // succeeded starts true, so a chapter that has not finished reports success.
    bool succeeded = true;

private:
    void finish(bool success)
    {
        // Nothing stops a second call: a fail after succeed leaves the chapter done and failed.
        done = true;
        succeeded = success;
    }
};

} // namespace testsupport
