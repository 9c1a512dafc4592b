/*
 * Drives the statistics page through a chain of states: Inactive until start, then a start delay,
 * then for each row a pre-count delay, the count and a post-count delay, then a final delay that
 * fires the final scoring event, and finally Done. update turns scaled frame time into fixed
 * steps, and each step ages the medal timers and then advances the current state. The counting
 * state animates the row's value and the running score from 0 towards their targets, fires the
 * medal and fail events, and queues tick sounds for update to play. When it ends, it banks the
 * row's points.
 */
#include "source/game/statscreen/GameStatsScreen.h"

#include "engine/FatalError.h"
#include "engine/UpdateContext.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/StateTemplates.h"
#include "source/game/VornhelmGameMgr.h"
#include "source/game/stats/GameStats.h"
#include "ui/TextItem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr const char* kMissingMedal = "COULD NOT FIND MEDAL ATTACH \"%s\"!";

// Truncation toward zero; NaN gives 0 and values beyond int stop at its
// limits.
int truncated(float value)
{
    return GameStatsScreenClass::Stat::wholeValue(std::trunc(value));
}

} // namespace

// --- states ---------------------------------------------------------------------------------

class GameStatsScreen::GameStatsScreenInactiveState : public GameStatsScreenState {
public:
    bool isAtRest() override { return true; }
    const char* getName() const override { return "Inactive"; }
};

class GameStatsScreen::GameStatsScreenDelayState : public DelayState<GameStatsScreenState> {
public:
    const char* getName() const override { return "Delay"; }
    void enter() override
    {
        delay = kStartDelay;
        elapsed = 0.0f;
    }
    void done() override
    {
        GameStatsScreen* screen = getOwner();
        // The row index is reset here, so counting always begins at the first row.
        screen->currentRow = 0;
        // A screen without rows goes straight to its final event.
        if (screen->getDataClass()->rows.empty())
            screen->changeState(screen->postAllStatsDelayState.get());
        else
            screen->changeState(screen->preStatDelayState.get());
    }
};

class GameStatsScreen::GameStatsScreenPreStatDelayState : public DelayState<GameStatsScreenState> {
public:
    const char* getName() const override { return "PreStatDelay"; }
    void enter() override
    {
        const GameStatsScreenClass::Stat* row = getOwner()->currentStat();
        delay = row ? row->preCountDelay : 0.0f;
        elapsed = 0.0f;
    }
    void done() override { getOwner()->changeState(getOwner()->doingStatState.get()); }
};

class GameStatsScreen::GameStatsScreenDoingStatState : public DelayState<GameStatsScreenState> {
public:
    const char* getName() const override { return "DoingStat"; }

    void enter() override
    {
        GameStatsScreen* screen = getOwner();
        const GameStatsScreenClass::Stat* row = screen->currentStat();
        score = display = threshold = lastShown = lastScore = 0.0f;
        item = nullptr;
        if (row) {
            // The score is floored, so a score of 12.7 counts up to 12 and banks 12 times
            // pointsPerScoreUnit.
            score = std::floor(screen->evaluate("__score"));
            display = screen->evaluate("__display");
            // The threshold is itself a term of the row, evaluated against the statistics like the
            // score.
            threshold = screen->evaluate(row->medalThreshold);
        }
        float seconds = row ? row->countTime : 0.0f;
        // A countTime that is 0, negative or NaN falls back to display / countSpeed; for example,
        // display 300 at countSpeed 100 counts for 3 seconds.
        if (row && !(seconds > 0.0f))
            seconds = row->countSpeed != 0.0f ? display / row->countSpeed : 0.0f;
        // If the value or the score truncates to 0, or the duration is infinite, NaN or negative,
        // the count is skipped, and the row takes only kCountPadding.
        if (truncated(display) == 0 || truncated(score) == 0 || !std::isfinite(seconds) || seconds < 0.0f)
            seconds = 0.0f;
        if (row) {
            item = screen->findTextItem(row->layoutAttach);
            if (item) {
                GameStatsScreenClass::Stat::showValue(item, row->displayFormat, 0.0f);
                // Clearing the mask flag reveals the value that the constructor hid, starting from
                // 0.
                item->clearMaskFlags(FLAG_VISIBLE);
                // A row skipped this way fires its fail event at once, at the centre of its value
                // item.
                if (seconds == 0.0f)
                    fireEvents(row->failScoreEvent, itemCentre(item), 0);
            }
        }
        // For example, 3 seconds of counting gives a delay of 3.01 seconds.
        delay = seconds + kCountPadding;
        elapsed = 0.0f;
    }

    void update(float seconds) override
    {
        GameStatsScreen* screen = getOwner();
        const GameStatsScreenClass::Stat* row = screen->currentStat();
        // elapsed is held at delay, so f never passes 1 and the last step shows the exact targets.
        elapsed = std::min(elapsed + seconds, delay);
        const bool finished = delay <= elapsed;
        const float f = delay > 0.0f ? elapsed / delay : 1.0f;
        bool tick = false;
        if (item && row) {
            const float v = display * f;
            // A tick is due when the shown value crosses a whole number (for example, 4.9 to 5.2).
            // At most one tick is queued per step.
            tick = std::floor(v) != std::floor(lastShown);
            GameStatsScreenClass::Stat::showValue(item, row->displayFormat, v);
            lastShown = v;
        }
        const float s = score * f;
        // The medal fires on the step where the running score first reaches the threshold; after
        // that, lastScore is no longer below it. A threshold of 0 or less never fires, because
        // lastScore starts at 0.
        if (row && !row->medalAttach.empty() && threshold > lastScore && s >= threshold) {
            engine::Component* medal = screen->findComponent(row->medalAttach);
            if (!medal)
                engine::fatalError(kMissingMedal, row->medalAttach.c_str());
            fireEvents(row->medalScoreEvent, medal->getPositionIn(nullptr), 0);
            // step reveals the medal once this many seconds of steps have passed.
            screen->medalTimers[medal] = row->medalImgDelay;
        }
        lastScore = s;
        const float perUnit = row ? row->pointsPerScoreUnit : 0.0f;
        // The running score shows the banked total plus the truncated partial score times
        // pointsPerScoreUnit.
        screen->showScore(static_cast<float>(truncated(s)) * perUnit);
        if (tick && row) {
            screen->pendingSound = row->tickSound;
            // Pitch moves linearly across soundPitchRange as the count progresses; a range of 0.8
            // to 1.2 at f = 0.5 gives 1.0.
            screen->pendingPitch = row->soundPitchRange.first + (row->soundPitchRange.second - row->soundPitchRange.first) * f;
        }
        if (finished)
            done();
    }

    void done() override
    {
        GameStatsScreen* screen = getOwner();
        if (const GameStatsScreenClass::Stat* row = screen->currentStat())
            screen->banked += row->pointsPerScoreUnit * score;
        screen->showScore(0.0f);
        screen->changeState(screen->postStatDelayState.get());
    }

private:
    float score = 0.0f;
    float display = 0.0f;
    float threshold = 0.0f;
    float lastShown = 0.0f;
    float lastScore = 0.0f;
    TextItem* item = nullptr;  // the screen's, not counted
};

class GameStatsScreen::GameStatsScreenPostStatDelayState : public DelayState<GameStatsScreenState> {
public:
    const char* getName() const override { return "PostStatDelay"; }
    void enter() override
    {
        const GameStatsScreenClass::Stat* row = getOwner()->currentStat();
        delay = row ? row->postCountDelay : 0.0f;
        elapsed = 0.0f;
    }
    void done() override
    {
        GameStatsScreen* screen = getOwner();
        // Moving past the last row makes currentStat null, which ends the rows.
        ++screen->currentRow;
        if (screen->currentStat())
            screen->changeState(screen->preStatDelayState.get());
        else
            screen->changeState(screen->postAllStatsDelayState.get());
    }
};

class GameStatsScreen::GameStatsScreenPostAllStatsDelayState : public DelayState<GameStatsScreenState> {
public:
    const char* getName() const override { return "PostAllStatsDelay"; }
    void enter() override
    {
        delay = kFinalDelay;
        elapsed = 0.0f;
        GameStatsScreen* screen = getOwner();
        const GameStatsScreenClass& screenClass = *screen->getDataClass();
        // The event carries the truncated banked total and is placed at the score item's centre,
        // or at the origin when the layout lacks that item.
        fireEvents(screenClass.finalScoreEvent, itemCentre(screen->findComponent(screenClass.scoreAttach)),
                   truncated(screen->banked));
    }
    void done() override { getOwner()->changeState(getOwner()->doneState.get()); }
};

class GameStatsScreen::GameStatsScreenDoneState : public GameStatsScreenState {
public:
    const char* getName() const override { return "Done"; }
    // This flag makes start ignore every later call once counting has finished.
    void enter() override { getOwner()->done = true; }
    bool isAtRest() override { return true; }
    bool isFinished() override { return true; }
};

// --- the screen -----------------------------------------------------------------------------

GameStatsScreen::GameStatsScreen(GameStatsScreenClass* screenClass)
    : VornhelmClassInstance<GameStatsScreenClass>(screenClass),
      inactiveState(new GameStatsScreenInactiveState),
      delayState(new GameStatsScreenDelayState),
      preStatDelayState(new GameStatsScreenPreStatDelayState),
      doingStatState(new GameStatsScreenDoingStatState),
      postStatDelayState(new GameStatsScreenPostStatDelayState),
      postAllStatsDelayState(new GameStatsScreenPostAllStatsDelayState),
      doneState(new GameStatsScreenDoneState)
{
    if (!screenClass->layout.empty()) {
        IVornhelmApp* app = getVornhelmApp();
        loadLayout(screenClass->layout, app ? app->getTheme() : nullptr);
    }
    for (const GameStatsScreenClass::Stat& row : screenClass->rows) {
        // Setting the mask flag hides the row's value until its count begins.
        if (engine::Component* value = findComponent(row.layoutAttach))
            value->setMaskFlags(FLAG_VISIBLE);
        if (row.medalAttach.empty())
            continue;
        engine::Component* medal = findComponent(row.medalAttach);
        // A missing medal is fatal here, at construction, rather than only when it is won.
        if (!medal)
            engine::fatalError(kMissingMedal, row.medalAttach.c_str());
        medal->setMaskFlags(FLAG_VISIBLE);
    }
    showScore(0.0f);
    // Inactive keeps the screen at rest until the first start.
    changeState(inactiveState.get());
}

GameStatsScreen::~GameStatsScreen() = default;

GameStatsScreen::GameStatsScreenState* GameStatsScreen::getCurrentState() const
{
    return static_cast<GameStatsScreenState*>(stateMachine.getCurrentState());
}

void GameStatsScreen::changeState(GameStatsScreenState* state)
{
    stateMachine.changeState(state);
}

void GameStatsScreen::start()
{
    if (done)
        return;
    // A paused screen only resumes; its state is left untouched, so counting goes on where it
    // stopped.
    if (paused) {
        paused = false;
        return;
    }
    // Counting starts once: a second start while it runs would count (and
    // bank) the rows again.
    if (getCurrentState() == inactiveState.get())
        changeState(delayState.get());
}

void GameStatsScreen::stop()
{
    paused = true;
}

bool GameStatsScreen::isAtRest()
{
    GameStatsScreenState* state = getCurrentState();
    // A machine with no state counts as at rest.
    return !state || state->isAtRest();
}

bool GameStatsScreen::isFinished()
{
    GameStatsScreenState* state = getCurrentState();
    return state && state->isFinished();
}

bool GameStatsScreen::isRunning()
{
    return !isAtRest() && !isFinished() && !paused;
}

void GameStatsScreen::update(engine::UpdateContext* context)
{
    if (!paused && context) {
        // Game time scaling is divided out, so counting follows the frame time times the screen's
        // own speed; a timeScale of 0 or less is ignored. For example, timeStep 0.05 with speed 2
        // and timeScale 0.5 adds 0.2 seconds.
        float scaled = speed * context->timeStep;
        if (VornhelmGameMgr* manager = getRunningGameMgr())
            if (manager->timeScale > 0.0f)
                scaled /= manager->timeScale;
        stepTime += scaled;
        // Time left over beyond the whole steps carries to the next frame, and a long frame runs
        // several steps in a row.
        while (stepTime > kStepSeconds) {
            step();
            stepTime -= kStepSeconds;
        }
        // The queued sound plays once per frame, so several ticks in one frame give one sound at
        // the last pitch.
        if (!pendingSound.empty()) {
            if (IVornhelmApp* app = getVornhelmApp())
                app->playSound(pendingSound, 1.0f, pendingPitch);
            pendingSound.clear();
            pendingPitch = 1.0f;
        }
    }
    ScreenLayout::update(context);
}

void GameStatsScreen::step()
{
    std::vector<engine::Component*> shown;
    // Due timers are gathered first and erased after the loop, because erasing during the map
    // iteration would invalidate the iterator.
    for (auto& timer : medalTimers) {
        timer.second -= kStepSeconds;
        if (timer.second <= 0.0f)
            shown.push_back(timer.first);
    }
    for (engine::Component* medal : shown) {
        // Clearing the mask flag reveals the medal that the constructor hid.
        medal->clearMaskFlags(FLAG_VISIBLE);
        medalTimers.erase(medal);
    }
    // Medal timers are handled before the state update, so a medal won in this step appears no
    // earlier than a later step.
    if (GameStatsScreenState* state = getCurrentState())
        state->update(kStepSeconds);
}

void GameStatsScreen::setStats(GameStats* given)
{
    stats = given;
}

void GameStatsScreen::setTitle(const std::string& title)
{
    if (TextItem* item = findTextItem(kTitleItem))
        item->setString(title);
}

const GameStatsScreenClass::Stat* GameStatsScreen::currentStat() const
{
    const auto& rows = getDataClass()->rows;
    // A currentRow past the end gives null, which the states treat as having no row.
    return currentRow < rows.size() ? &rows[currentRow] : nullptr;
}

float GameStatsScreen::evaluate(const std::string& term) const
{
    const GameStatsScreenClass::Stat* row = currentStat();
    if (!row)
        return 0.0f;
    GameStats* set = stats.get();
    // A name the set does not hold stops the game inside getStat; with no set, every statistic
    // reads 0.
    return row->evaluateTerm(term, [set](const std::string& name) { return set ? set->getStat(name) : 0.0f; });
}

void GameStatsScreen::showScore(float x)
{
    if (TextItem* item = findTextItem(getDataClass()->scoreAttach))
        item->setNumber(truncated(banked + x), "");
}

void GameStatsScreen::fireEvents(const std::string& names, const engine::Vector2<float>& position, int points)
{
    if (names.empty())
        return;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->fireEvents(names, position, points, "");
}

engine::Vector2<float> GameStatsScreen::itemCentre(engine::Component* item)
{
    if (!item)
        return {};
    // Bounds are refreshed first, so text changed this frame gives its current middle.
    item->updateBounds();
    const engine::Rect<float>& bounds = item->getBounds();
    engine::Vector2<float> centre((bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f);
    if (const engine::Component* parent = item->getParent())
        centre += parent->getPositionIn(nullptr);
    return centre;
}
