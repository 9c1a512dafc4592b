// A chapter as the game manager and its states reach it: loading in two
// steps behind a loading screen, the journal pages before and after it, the
// running level, input and time, the end (done, succeeded, at the end), the
// building and its darkness, the stored state and the chapter's statistics,
// names and tooltip rules. The campaign's chapter implements it; the game
// manager restores it under its own key by the chapter's class name.
#pragma once

#include "engine/Interface.h"

#include <string>

class GameStats;
class IGameLevel;
class ISceneObject;
class VornhelmBuilding;

class IVornhelmChapter : public virtual engine::Interface {
public:
    // The key prefix of a stored chapter: "vornhelmchapter:" + instance id.
    static constexpr const char* kPersistedTypeName = "vornhelmchapter";

    // The running level's name: "" at the end; a "__bonus" entry gives the
    // game manager's current bonus level.
    virtual std::string getCurrentLevelName() = 0;
    virtual void beginLoading() = 0;
    virtual bool isPreDataLoaded() = 0;
    virtual void showLoadingScreen() = 0;
    virtual int getIntroJournalPageCount() = 0;
    virtual std::string getIntroJournalPage(int index) = 0;
    virtual void beginDataLoading() = 0;
    virtual bool isDataLoaded() = 0;
    virtual void finishLoading() = 0;
    virtual int getOutroJournalPageCount() = 0;
    virtual std::string getOutroJournalPage(int index) = 0;
    // Null before finishLoading.
    virtual VornhelmBuilding* getBuilding() = 0;
    // The container the running level's scene item is placed in.
    virtual ISceneObject* getSceneObject() = 0;
    virtual void onMouseDown(float x, float y, int button) = 0;
    virtual void onMouseWheel(float x, float y, int delta) = 0;
    // The HUD's "skiplevel".
    virtual void skip() = 0;
    virtual void update(float seconds) = 0;
    virtual std::string getBuildingLayout() = 0;
    virtual void startChapter() = 0;
    // Null between levels.
    virtual IGameLevel* getCurrentLevel() = 0;
    virtual bool isDone() = 0;
    virtual void startStatueCoins() = 0;
    virtual void waitForLevel() = 0;
    // Debug: the chapter ends as soon as the level allows.
    virtual void finishChapterNow() = 0;
    virtual float getChapterTime() = 0;
    virtual std::string getThresholdText(int value) = 0;
    // -1 before the first bonus entry.
    virtual int getBonusLevelIndex() = 0;
    virtual void toggleBuildingVisible() = 0;
    virtual void applyBuildingDarkness() = 0;
    // The name of the chapter's stored key (the chapter to resume).
    virtual std::string getPersistName() = 0;
    virtual bool isSucceeded() = 0;
    virtual bool isAtFirstLevel() = 0;
    // Deletes the chapter's stored statistics and building.
    virtual void forgetSavedState() = 0;
    // The chapter's item name: its identity.
    virtual std::string getName() = 0;
    virtual std::string getDescription() = 0;
    virtual void setBufferedWorldPoints(const std::string& name, int points) = 0;
    virtual std::string getExplicitSelectBonusLevel() = 0;
    virtual std::string getMapKeypoint() = 0;
    virtual GameStats* getStats() = 0;
    virtual float getBuildingDarkness() = 0;
    virtual void setBuildingDarkness(float darkness, bool animate, bool force) = 0;
    virtual bool isTooltipProhibited(const std::string& key) = 0;
    // Whether tooltips may show now.
    virtual bool canShowTooltips() = 0;
    // The stored current level is "__end".
    virtual bool isAtEnd() = 0;

protected:
    ~IVornhelmChapter() = default;
};
