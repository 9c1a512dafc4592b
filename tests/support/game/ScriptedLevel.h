// A level for chapter tests, normal or bonus: made through the level data
// classes' slots (fillSlots, for a ScopedFactorySlots' scope) or directly.
// Each new level looks its name up in the script (a normal level's item
// name, a bonus level's "buildingtiername"; else the script's default): it
// ends succeeding or failing once it has been updated for the outcome's
// seconds, or only on command (succeed, fail) when they are below 0. It
// records what its host asks of it, and every level made is listed by name.
// Its scene item is a plain container; its screen (when the outcome names a
// layout) is loaded from that file.
#pragma once

#include "engine/Object.h"
#include "engine/sigslot.h"
#include "source/data/AbstractClassInstance.h"
#include "source/game/IBonusGameLevel.h"
#include "source/game/IGameLevel.h"
#include "source/tools/SceneObjectMixin.h"
#include "tests/support/ScopedFactorySlots.h"
#include "ui/GenericScreen.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

class ScriptedLevel final : public engine::Object,
                            public AbstractClassInstance,
                            public IGameLevel,
                            public IBonusGameLevel,
                            public SceneObjectMixin,
                            public sigslot::HasSlots {
public:
    enum class Kind { Normal, Bonus };
    struct Outcome {
        bool succeeds = true;
        // Seconds of updates after the start before the level ends; below
        // 0: it ends only on command.
        float afterSeconds = 0.0f;
        // What the host shows after the level.
        std::string postLevelLayout;
        std::string extraText;
        // What the level prohibits the tooltips to show.
        std::vector<std::string> prohibitedTooltips;
        // The layout file of the level's screen; empty: no screen.
        std::string screenLayout;
        // A won level funds this building tier (none when empty) at the rank
        // through its host, as the level's count of coins does.
        std::string fundTier;
        std::string fundRank;
    };
    struct Script {
        std::map<std::string, Outcome> byName;
        Outcome otherwise;
        // The name of every level made, in order ("bonus:" before a bonus
        // level's name).
        std::vector<std::string> made;
        // The levels alive now, in the order made.
        std::vector<ScriptedLevel*> live;
    };
    static Script& script()
    {
        static Script current;
        return current;
    }
    // Fills the normal and the bonus level class's slots for the scope.
    static void fillSlots(ScopedFactorySlots& slots);

    ScriptedLevel(Kind kind, const std::string& name);
    ~ScriptedLevel() override;
    ScriptedLevel(const ScriptedLevel&) = delete;
    ScriptedLevel& operator=(const ScriptedLevel&) = delete;

    // --- commands ------------------------------------------------------------------------
    void succeed() { finish(true); }
    void fail() { finish(false); }

    // --- IGameLevel --------------------------------------------------------------------------
    GenericScreen* getLevelScreen() override { return screen.get(); }
    void update(float dt) override;
    void onMouseDown(const engine::Vector2<int>&, int button) override { note("mouseDown " + std::to_string(button)); }
    void onMouseMove(const engine::Vector2<int>&) override {}
    void onMouseWheel(const engine::Vector2<int>&, int delta) override { note("mouseWheel " + std::to_string(delta)); }
    void notifyState() override { note("notifyState"); }
    void attachHud(IVornhelmHud*) override { note("attachHud"); }
    void detachHud(IVornhelmHud*) override { note("detachHud"); }
    std::string getBuildingTierName() override { return name; }
    float getBoardFade() override { return boardFade; }
    void setBoardFadeTarget(float target) override { boardFade = target; }
    void notifyGameState() override {}
    INormalGameLevel* asNormalLevel() override { return nullptr; }
    IBonusGameLevel* asBonusLevel() override { return kind == Kind::Bonus ? this : nullptr; }
    ISceneObject* asSceneObject() override { return this; }
    std::string getLevelText() override { return {}; }
    void startLevel(ILevelHost* levelHost) override;
    bool isFinished() override { return finished; }
    bool isPlayOver() override { return finished; }
    bool isNormalLevel() override { return kind == Kind::Normal; }
    bool isSucceeded() override { return succeeded; }
    std::string getPostLevelLayout() override { return outcome.postLevelLayout; }
    std::string getExtraText() override { return outcome.extraText; }
    std::string getExtraText2() override { return {}; }
    std::string getExtraText3() override { return {}; }
    bool countsCoins() override { return kind == Kind::Normal; }
    bool isTimed() override { return false; }
    std::string getMidasIdleState() override { return kind == Kind::Normal ? "normalidle" : "bonusidle"; }
    void dropPendingMusic() override {}
    float getPlayTime() override { return played; }
    bool isFadedIn() override { return boardFade >= 1.0f; }
    bool isBoardQuiet() override { return true; }
    void setBusyObject(const void*, bool) override {}
    bool allowsPause() override { return true; }
    void selfDestruct() override;
    std::string getStatsLine() override { return {}; }
    int64_t getStartTime() override { return 0; }
    void getBuildingFunding(std::string& tierName, std::string& rankName, std::string& worldPointName,
                            int& worldPoints) override;
    bool isPlaying() override { return started && !finished; }
    void addFadedComponent(engine::Component*) override {}
    void removeFadedComponent(engine::Component*) override {}
    void getProhibitedTooltips(std::vector<std::string>& out) override { out = outcome.prohibitedTooltips; }

    // --- IBonusGameLevel ---------------------------------------------------------------------
    std::string getPotAttachName() override { return {}; }
    std::string getClickedTextAttachName() override { return {}; }
    std::string getPotEffectName() override { return {}; }
    std::string getNastyPotEffectName() override { return {}; }
    IGameLevel* asGameLevel() override { return this; }
    void fireEventsAt(const engine::Vector2<float>&) override {}
    bool isInPlayArea(const engine::Vector2<float>&) override { return true; }

    const Kind kind;
    const std::string name;
    Outcome outcome;
    RefPtr<GenericScreen> screen;
    ILevelHost* host = nullptr;  // not counted
    // What the host asked, in order: "startLevel", "attachHud", "detachHud",
    // "selfDestruct", "notifyState", "mouseDown <button>", "mouseWheel <delta>".
    std::vector<std::string> calls;
    float played = 0.0f;
    float boardFade = 0.0f;
    bool started = false;
    bool finished = false;
    bool succeeded = false;
    bool destructed = false;

private:
    void note(const std::string& call) { calls.push_back(call); }
    void finish(bool success);
};

} // namespace testsupport
