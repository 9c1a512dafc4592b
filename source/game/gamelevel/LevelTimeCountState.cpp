// The level's time count state.
#include "source/game/gamelevel/LevelTimeCountState.h"

#include "engine/Component.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"

#include <algorithm>
#include <cmath>

float GameLevel::LevelTimeCountState::durationFor(float timeLeft)
{
    // Over 30 s left takes 3 s, over 15 s takes 2 s, over 10 s takes 1 s, and anything less, 0
    // included, takes 0.5 s. At speed 5 a 3 s count takes 0.6 s.
    if (timeLeft > 30.0f)
        return 3.0f;
    if (timeLeft > 15.0f)
        return 2.0f;
    if (timeLeft > 10.0f)
        return 1.0f;
    return 0.5f;
}

void GameLevel::LevelTimeCountState::enter()
{
    GameLevel* level = getOwner();
    GameLevelClass* levelClass = level->getDataClass();
    IVornhelmHud* hud = level->getHud();
    // Without a HUD the time left is 0, so the count adds no points and runs over 0.5 s.
    timeLeft = hud ? hud->getTimerTimeLeft() : 0.0f;
    pointRemainder = 0.0f;
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr()) {
        manager->updateStats({"targettime"}, levelClass->levelTime);
        // The time used is the level time less the time left: a 90 s level with 20 s left records
        // 70.
        manager->updateStats({"time"}, levelClass->levelTime - timeLeft);
    }
    speed = 1.0f;
    endDelay = 1.0f;
    showLayout(kLayout, kCloseDelay, kFadeIn, false, false, true);
    duration = durationFor(timeLeft);
    // A negative progress keeps update from counting until onFadedIn sets it to 0.
    progress = -1.0f;
    if (hud) {
        if (sigslot::signal0* bonus = hud->getTimerBonusSignal())
            bonus->connect(this, &LevelTimeCountState::onBonusReached);
        hud->startTimerBonusCount();
    }
    if (TextItem* text = screen ? screen->findTextItem("timestring", false) : nullptr)
        text->setTime(0, false);
}

void GameLevel::LevelTimeCountState::onFadedIn()
{
    progress = 0.0f;
}

void GameLevel::LevelTimeCountState::onAction(const std::string& /*action*/)
{
    speed = kHurry;
}

void GameLevel::LevelTimeCountState::addPoints(int points)
{
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->addScore(static_cast<int>(static_cast<float>(points) * manager->getScoreMultiplier()));
}

void GameLevel::LevelTimeCountState::update(float dt)
{
    GameLevel* level = getOwner();
    GameLevelClass* levelClass = level->getDataClass();
    // Both the count and the base update run on dt times speed, so hurrying also speeds up the
    // layout's own timing.
    const float s = speed * dt;
    if (progress >= 0.0f) {
        // f0 is the fraction counted before this frame; at 1 the count is finished and only the
        // end delay runs.
        const float f0 = progress / duration;
        if (f0 < 1.0f) {
            progress += s;
            const float f = std::min(1.0f, progress / duration);
            if (IVornhelmHud* hud = level->getHud())
                hud->setTimerProgress(f);
            playSoundWithParams(levelClass->timeTickSound, 1.0f, 1.0f);
            TextItem* text = screen ? screen->findTextItem("timestring", false) : nullptr;
            if (text)
                text->setTime(static_cast<int>(std::ceil(timeLeft * f)), false);
            // This frame's slice of the points plus the carried fraction. With pointsPerSecond 10,
            // timeLeft 20 and a slice of 0.013, the slice gives 2.6; 2 is added and 0.6 carries
            // over.
            const float v = (f - f0) * levelClass->pointsPerSecond * timeLeft + pointRemainder;
            const float w = std::trunc(v);
            pointRemainder = v - w;
            addPoints(static_cast<int>(w));
            // The end delay does not start until the count is finished.
            if (f < 1.0f) {
                LayoutState<GameLevel::LevelState>::update(s);
                return;
            }
            spawnEffectAtComponent(text, levelClass->timeDoneFx);
            // A leftover fraction is rounded up into one more point.
            if (pointRemainder > 0.0f)
                addPoints(1);
        }
        // close runs once, in the frame where endDelay goes from above zero to zero or below: 1 s
        // at speed 1 after the count ends.
        const bool wasAbove = endDelay > 0.0f;
        endDelay -= s;
        if (wasAbove && endDelay <= 0.0f)
            close();
    }
    LayoutState<GameLevel::LevelState>::update(s);
}

void GameLevel::LevelTimeCountState::onBonusReached()
{
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->startStarGrow(screen ? screen->findGroup("stargrow", false) : nullptr, false,
                               getOwner()->getDataClass()->bonusTimeGrowStarScale);
}

void GameLevel::LevelTimeCountState::onDone()
{
    GameLevel* level = getOwner();
    IVornhelmHud* hud = level->getHud();
    // The signal is disconnected before the hand-over, so a late bonus cannot reach this state
    // after it.
    if (hud)
        if (sigslot::signal0* bonus = hud->getTimerBonusSignal())
            bonus->disconnect(this);
    if (hud && level->isTimed())
        hud->resetGameTimer();
    level->choosePostLevelState(this);
}
