// A stand-in for the running game's manager in board tests: while it lives it
// is the process-wide game manager (getVornhelmGameMgr()). It answers a
// settable current level, HUD, overlay flags, debug spawn list, timed flag
// and in-game menu screen, and records fired events, score, splats,
// statistics, tooltips and acid, multiplier sources and saved stars; it can
// make real splats and remove them as the splat factory does.
//
// For the game mode it is made through the "gameoptions" slot (fillSlot; the
// last made is made()) and restored as "currentgame": it records start, the
// start chapter, begin, updates and quit requests (start stores a mark, as a
// game saves its progress), answers its stored key's name, is root 503 while
// it lives with a key, and saves a continue point on command.
#pragma once

#include "engine/Container.h"
#include "engine/Object.h"
#include "engine/PersistKey.h"
#include "engine/RefPtr.h"
#include "resources/Splat.h"
#include "source/data/PersistRootMap.h"
#include "source/data/VornhelmGameMgrClass.h"
#include "source/data/VornhelmPersistedClassInstance.h"
#include "source/game/IVornhelmChapter.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/mode/GameMode.h"
#include "tests/support/game/MadeBySlot.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class StandInGameMgr final : public engine::Object,
                             public VornhelmPersistedClassInstance<VornhelmGameMgrClass>,
                             public IVornhelmGameMgr,
                             public MadeBySlot<StandInGameMgr, VornhelmGameMgrClass> {
public:
    struct Event {
        std::string names;
        engine::Vector2<float> position;
        int points;
        std::string text;
    };
    struct SplatRecord {
        std::string name;
        engine::Vector2<float> position;
        PointsCallback landing;
        std::string format;
        int points;
        RefPtr<Splat> splat;  // with makesSplats
    };
    struct Stat {
        std::string name;
        float value;
    };
    struct Tooltip {
        std::string trigger;
        ITooltipFocus* focus;            // null for a tooltip at a position
        engine::Vector2<float> position;
    };
    struct Acid {
        std::string flight;
        engine::Vector2<float> position;
    };

    StandInGameMgr(engine::PersistKey* key = nullptr, VornhelmGameMgrClass* managerClass = nullptr)
        : VornhelmPersistedClassInstance<VornhelmGameMgrClass>(key, managerClass), previous_(getVornhelmGameMgr())
    {
        setVornhelmGameMgr(this);
        if (key)
            setPersistRoot(kPersistRootGameMgr, key);
    }
    ~StandInGameMgr() override
    {
        if (getPersistKey() && PersistRootMap::instance().find(kPersistRootGameMgr) == getPersistKey())
            setPersistRoot(kPersistRootGameMgr, nullptr);
        setVornhelmGameMgr(previous_);
        forgetMade(this);
    }
    StandInGameMgr(const StandInGameMgr&) = delete;
    StandInGameMgr& operator=(const StandInGameMgr&) = delete;

    IGameLevel* currentLevel() override { return level; }
    IVornhelmHud* getHud() override { return hud; }
    bool isBoardCovered() override { return boardCovered; }
    bool overlayTakesClicks() override { return overlayClicks; }
    // Answers startedEvent (null unless a test sets one).
    RefPtr<VornhelmScoringEvent> fireEvents(const std::string& names, const engine::Vector2<float>& position,
                                            int points, const std::string& text) override
    {
        events.push_back({names, position, points, text});
        if (onEvent)
            onEvent(names);
        return startedEvent;
    }
    void addScore(int points) override
    {
        if (points > 0)
            score += points;
    }
    Splat* spawnSplat(const std::string& name, const engine::Vector2<float>& position, PointsCallback landing,
                      const std::string& format, int points) override
    {
        RefPtr<Splat> splat = makesSplats ? new Splat : nullptr;
        if (splat) {
            splat->setPosition(position);
            splatLayer->addChild(splat.get());
        }
        splats.push_back({name, position, landing, format, points, splat});
        return splat.get();
    }
    // The splat factory's part: every made splat that is finished leaves
    // the layer and its landing runs then, once.
    void removeFinishedSplats()
    {
        for (SplatRecord& record : splats) {
            if (!record.splat || !record.splat->isFinished())
                continue;
            splatLayer->removeChild(record.splat.get());
            record.splat = nullptr;
            if (PointsCallback landing = std::exchange(record.landing, nullptr))
                landing(record.points);
        }
    }
    void updateStats(const std::vector<std::string>& names, float value) override
    {
        for (const std::string& name : names)
            stats.push_back({name, value});
    }
    bool showTooltipsFor(const std::string& trigger, ITooltipFocus* focus) override
    {
        tooltips.push_back({trigger, focus, {}});
        return tooltipsAllowed;
    }
    bool showTooltipsAt(const std::string& trigger, const engine::Vector2<float>& position) override
    {
        tooltips.push_back({trigger, nullptr, position});
        return tooltipsAllowed;
    }
    std::string nextDebugSpawnEntry(int& cursor) override
    {
        if (debugSpawnList.empty())
            return {};
        const int last = static_cast<int>(debugSpawnList.size()) - 1;
        const int at = cursor < 0 ? 0 : (cursor > last ? last : cursor);
        cursor = (at + 1) % static_cast<int>(debugSpawnList.size());
        return debugSpawnList[static_cast<std::size_t>(at)];
    }
    void acidSpit(const std::string& flight, const engine::Vector2<float>& position) override
    {
        acidSpits.push_back({flight, position});
    }
    bool isTimedGame() override { return timed; }
    GenericScreen* getInGameMenuScreen() const override { return inGameMenu; }

    // Stores a started mark, as a game saves its progress when it starts.
    void start(GameMode* started) override
    {
        mode = started;
        calls.push_back("start");
        if (engine::PersistKey* key = getPersistKey()) {
            key->setInt("started", 1);
            key->seal();
        }
    }
    void selectStartChapter(const std::string& chapter) override { calls.push_back("selectStartChapter " + chapter); }
    void begin() override { calls.push_back("begin"); }
    void update(float seconds) override { updated += seconds; }
    void requestQuit() override { calls.push_back("requestQuit"); }
    std::string getPersistedName() override { return getPersistKey() ? getPersistKey()->getName() : std::string(); }

    // What the chapter does at its checkpoint: the mode can continue here.
    void saveContinuePoint(const std::string& chapter)
    {
        if (mode)
            mode->saveContinuePoint(chapter);
    }

    // --- what a running level's states ask: recorded ----------------------------------------
    void clearStarGrows() override { ++starGrowsCleared; }
    void pushScreen(GenericScreen* screen) override { pushedScreens.push_back(screen); }
    int starGrowsCleared = 0;
    std::vector<GenericScreen*> pushedScreens;  // not counted
    // The containers stars were grown in (not counted).
    void startStarGrow(engine::Container* container, bool, float) override { starGrows.push_back(container); }
    std::vector<engine::Container*> starGrows;
    // Stars still growing (set by the test) and the score multiplier.
    bool hasStarGrows() const override { return starsGrowing; }
    float getScoreMultiplier() const override { return scoreMultiplier; }
    bool starsGrowing = false;
    float scoreMultiplier = 1.0f;

    // --- what the HUD asks: the score, the chapter (settable), pause requests
    // and closed tooltip triggers (recorded).
    int getScore() override { return score; }
    IVornhelmChapter* getCurrentChapter() override { return chapter; }
    void requestPause() override { ++pauseRequests; }
    void closeTooltips(const std::string& trigger) override { closedTooltips.push_back(trigger); }
    IVornhelmChapter* chapter = nullptr;  // not counted
    int pauseRequests = 0;
    std::vector<std::string> closedTooltips;

    // --- what the click-frenzy meter asks: the multiplier sources (1
    // removes one), the multipliers' switch, the saved stars and the paused
    // flag (settable).
    void setScoreMultiplier(float factor, const std::string& source, bool) override
    {
        if (factor == 1.0f)
            multiplierSources.erase(source);
        else
            multiplierSources[source] = factor;
    }
    void enableScoreMultipliers(bool enabled) override { multiplierSwitches.push_back(enabled); }
    int getSavedStars() override { return savedStars; }
    void setSavedStars(int stars) override { savedStars = stars; }
    bool isPlayPaused() override { return playPaused; }
    std::map<std::string, float> multiplierSources;
    std::vector<bool> multiplierSwitches;
    int savedStars = 0;
    bool playPaused = false;
    // The debug time scale the game's screens divide their frame time by.
    float getTimeDivisor() const override { return timeDivisor; }
    float timeDivisor = 1.0f;
    // A level's notices to the manager's state, and the tooltip focuses
    // that went (counted and recorded, not counted as references).
    void notifyLevelState() override { ++levelStateNotices; }
    void forgetTooltipFocus(ITooltipFocus* focus) override { forgottenFocuses.push_back(focus); }
    int levelStateNotices = 0;
    std::vector<ITooltipFocus*> forgottenFocuses;

    IGameLevel* level = nullptr;      // not counted
    IVornhelmHud* hud = nullptr;      // not counted
    bool boardCovered = false;
    bool overlayClicks = false;
    bool tooltipsAllowed = true;
    bool timed = false;
    GenericScreen* inGameMenu = nullptr;  // not counted
    // spawnSplat makes real splats in the layer (else it makes none).
    bool makesSplats = false;
    RefPtr<engine::Container> splatLayer = new engine::Container;
    std::vector<std::string> debugSpawnList;
    std::vector<Event> events;
    RefPtr<VornhelmScoringEvent> startedEvent;
    // Runs after each fired event is recorded (an event that has effects).
    std::function<void(const std::string&)> onEvent;
    int score = 0;
    std::vector<SplatRecord> splats;
    std::vector<Stat> stats;
    std::vector<Tooltip> tooltips;
    std::vector<Acid> acidSpits;
    GameMode* mode = nullptr;  // from start; not counted
    std::vector<std::string> calls;
    float updated = 0.0f;

private:
    IVornhelmGameMgr* previous_;
};

} // namespace testsupport
