// The running game as the board, the cells and the rewards reach it: its
// current level and HUD, whether an overlay covers the board, events and
// score, splats, statistics, tooltips, the debug spawn list, acid and the
// timed flag; and as the game mode drives it: start, the chapter to start
// at, begin, the frame's update, the player's quit request and the name of
// its stored key. getVornhelmGameMgr() gives the game manager of the running
// game, or null while no game runs: callers test for it first.
#pragma once

#include "engine/Interface.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "source/game/VornhelmScoringEvent.h"

#include <string>
#include <vector>

namespace engine {
class Container;
}
class IGameLevel;
class IVornhelmChapter;
class GameMode;
class GenericScreen;
class ITooltipFocus;
class IVornhelmHud;
class IVornhelmTooltip;
class Splat;

class IVornhelmGameMgr : public virtual engine::Interface {
public:
    // The key prefix of a stored game manager: the game mode keeps it as
    // "vornhelmgamemgr:currentgame" under its root.
    static constexpr const char* kPersistedTypeName = "vornhelmgamemgr";

    // Credits points when a splat lands.
    using PointsCallback = void (*)(int points);

    // The current chapter's running level, or null.
    virtual IGameLevel* currentLevel() = 0;
    // The game's HUD, or null.
    virtual IVornhelmHud* getHud() = 0;
    // The current state covers the board (pause, in-game map): cells ignore
    // the mouse.
    virtual bool isBoardCovered() = 0;
    // An overlay is up that takes the clicks: they do not reach the cells.
    virtual bool overlayTakesClicks() = 0;
    // Runs each comma-separated name as a game event at the position. The
    // answer is the last scoring event started (a part that must cut its
    // show short keeps it), or null when no name was a scoring event.
    virtual RefPtr<VornhelmScoringEvent> fireEvents(const std::string& names, const engine::Vector2<float>& position, int points,
                            const std::string& text) = 0;
    // Points above 0 go to the score.
    virtual void addScore(int points) = 0;
    // The named splat at the position, its text the format (empty: the
    // splat's own) printed with the points; the callback, when given, runs
    // with the points when it lands. Null when there is no such splat.
    virtual Splat* spawnSplat(const std::string& name, const engine::Vector2<float>& position,
                              PointsCallback landing, const std::string& format, int points) = 0;
    virtual void updateStats(const std::vector<std::string>& names, float value) = 0;
    // Queues the tooltips of the trigger for the focus; false when none was
    // queued (tooltips off, already seen).
    virtual bool showTooltipsFor(const std::string& trigger, ITooltipFocus* focus) = 0;
    virtual bool showTooltipsAt(const std::string& trigger, const engine::Vector2<float>& position) = 0;
    // The debug spawn list's cell class at the cursor (clamped), advancing
    // the cursor cyclically.
    virtual std::string nextDebugSpawnEntry(int& cursor) = 0;
    // Plays "acidspit" and throws acid onto the coin scale.
    virtual void acidSpit(const std::string& flight, const engine::Vector2<float>& position) = 0;
    // The current game mode is timed.
    virtual bool isTimedGame() = 0;
    // Pushes a screen of the running game (a level's play tip) on the land
    // menu stack.
    virtual void pushScreen(GenericScreen* screen) = 0;

    // --- driven by the game mode ---------------------------------------------------
    // Builds the game for the mode (not counted; it outlives the manager).
    virtual void start(GameMode* mode) = 0;
    // The game starts at the chapter the player picked.
    virtual void selectStartChapter(const std::string& chapter) = 0;
    // The current state's begin; nothing without a current state.
    virtual void begin() = 0;
    virtual void update(float seconds) = 0;
    // The player asked to quit: the current state decides.
    virtual void requestQuit() = 0;
    // The name of the manager's own stored key (the game mode's saved game).
    virtual std::string getPersistedName() = 0;

    // --- what a running level asks of the manager -----------------
    // A level's notice to the manager's current state.
    virtual void notifyLevelState() = 0;
    // A star grows in the container (played, shown, then flown to the meter
    // unless kept); every growing star is let go.
    virtual void startStarGrow(engine::Container* container, bool keep, float targetScale) = 0;
    virtual void clearStarGrows() = 0;
    // Whether any star is still growing; the current score multiplier.
    virtual bool hasStarGrows() const = 0;
    virtual float getScoreMultiplier() const = 0;

    // --- what the HUD asks of the manager ---------------
    // The game's score as it stands.
    virtual int getScore() = 0;
    // The chapter being played, or null between chapters.
    virtual IVornhelmChapter* getCurrentChapter() = 0;
    // The player asked for the in-game menu.
    virtual void requestPause() = 0;
    // Closes the tooltips the trigger opened.
    virtual void closeTooltips(const std::string& trigger) = 0;

    // --- what the click-frenzy meter asks of the manager ---
    // One named source of the score multiplier (1 removes the source); all
    // multipliers switched off or on again.
    virtual void setScoreMultiplier(float factor, const std::string& source, bool show) = 0;
    virtual void enableScoreMultipliers(bool enabled) = 0;
    // The stars the game keeps for the meter (saved with the progress).
    virtual int getSavedStars() = 0;
    virtual void setSavedStars(int stars) = 0;
    // The current state pauses play (the pause and in-game map overlays).
    virtual bool isPlayPaused() = 0;

    // --- what the application asks of the manager ---
    // The in-game menu screen, which the menu stacks keep under other menus;
    // null without one.
    virtual GenericScreen* getInGameMenuScreen() const = 0;
    // A tooltip focus is going: every tooltip of the game that points at it
    // forgets it and is dismissed (the ones queued and the one shown).
    virtual void forgetTooltipFocus(ITooltipFocus* focus) = 0;

    // --- what the journal asks of the manager ---
    // The debug time scale: the game's own screens divide their frame time by it.
    virtual float getTimeDivisor() const = 0;

protected:
    ~IVornhelmGameMgr() = default;
};

// The running game's manager, or null while no game runs.
IVornhelmGameMgr* getVornhelmGameMgr();
// What a tooltip focus (a cell, a pot, the coin scale) does as it goes: the
// tooltip it holds is dismissed, then the running game's manager forgets it
// (forgetTooltipFocus), so that no tooltip still queued for it, held by the
// focus before a later one took its one place, points at it afterwards.
void releaseTooltipFocus(ITooltipFocus* focus, IVornhelmTooltip* held);
// The game manager registers itself when it is made and removes itself
// (null) when it goes; tests install stand-ins the same way.
void setVornhelmGameMgr(IVornhelmGameMgr* manager);
