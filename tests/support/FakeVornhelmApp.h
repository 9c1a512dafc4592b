// A stand-in for the application's service interface in tests: it hands out
// a settable theme, scene and cursor manager, records throttle switches,
// played sounds with their volume and pitch, pushed screens, pop requests
// and immediate pops, and the names and places of effects, spawns effects
// through a settable function, hands out settable player data and records
// the music stack and the high scores a game posts. While it lives it is the
// process-wide application (getVornhelmApp()).
#pragma once

#include "source/game/IVornhelmApp.h"
#include "tests/support/EffectRecords.h"

#include <set>
#include <string>
#include <vector>

namespace testsupport {

class FakeVornhelmApp : public IVornhelmApp, public EffectRecords {
public:
    struct ScreenPush {
        GenericScreen* screen;  // not counted
        bool sky;
        bool popup;
        bool newInputLayer;
    };

    FakeVornhelmApp() : previous_(getVornhelmApp()) { setVornhelmApp(this); }
    ~FakeVornhelmApp() { setVornhelmApp(previous_); }
    FakeVornhelmApp(const FakeVornhelmApp&) = delete;
    FakeVornhelmApp& operator=(const FakeVornhelmApp&) = delete;

    Theme* getTheme() override { return theme; }
    Theme* getCustomTheme() override { return customTheme; }
    VornhelmScene* getScene() override { return scene; }
    void suppressThrottle(bool suppress) override { throttleCalls.push_back(suppress); }
    const std::string& getCompanyName() override { return company; }
    const std::string& getProductName() override { return product; }
    bool pushScreen(GenericScreen* screen, bool sky, bool popup, bool newInputLayer) override
    {
        pushedScreens.push_back({screen, sky, popup, newInputLayer});
        return pushResult;
    }
    void requestPopScreen(GenericScreen* screen) override { popRequests.push_back(screen); }
    bool popScreenNow(GenericScreen* screen) override
    {
        popsNow.push_back(screen);
        return screensInStacks.erase(screen) > 0;
    }
    ParticleSystem* spawnEffect(const std::string& name, engine::Container* layer) override
    {
        return recordSpawn(name, layer);
    }
    void spawnEffectAt(const std::string& name, const engine::Vector2<float>& position) override
    {
        recordSpawnAt(name, position);
    }
    simplesound::SoundHandle* playSound(const std::string& name, float volume, float pitch) override
    {
        recordSound(name, volume, pitch);
        return nullptr;
    }

    MessageMap& getMessageMap() override { return messages; }
    MouseCursorMgr* getMouseCursorMgr() override { return cursorMgr; }
    VornhelmUserData* getUserData() override { return userData; }
    // The music stack as "push <name>", "set <name>", "pop" and "stop" in call order.
    void pushMusic(const std::string& name) override { musicCalls.push_back("push " + name); }
    void popMusic() override { musicCalls.push_back("pop"); }
    void setMusic(const std::string& name) override { musicCalls.push_back("set " + name); }
    std::string formatVersionText() const override { return versionText; }
    bool stopMusic() override
    {
        musicCalls.push_back("stop");
        return true;
    }
    bool isHighScore(int score) override { return score >= lowestHighScore; }
    void addHighScore(const std::string& userName, int score, bool untimed) override
    {
        highScores.push_back({userName, score, untimed});
    }
    void setPendingHighScore(const PendingHighScore& pending) override { pendingHighScore = pending; }
    PendingHighScore getPendingHighScore() override { return pendingHighScore; }
    bool isTimerTextOn() const override { return timerTextOn; }

    Theme* customTheme = nullptr;    // not counted
    VornhelmScene* scene = nullptr;  // not counted
    std::string company = "Test Company";
    std::string product = "Test Product";
    MessageMap messages;
    MouseCursorMgr* cursorMgr = nullptr;  // not counted
    VornhelmUserData* userData = nullptr;  // not counted
    std::vector<ScreenPush> pushedScreens;
    std::vector<GenericScreen*> popRequests;  // not counted
    std::vector<GenericScreen*> popsNow;      // what popScreenNow was given, not counted
    bool pushResult = false;                  // what pushScreen answers
    std::vector<std::string> musicCalls;
    // How often the pending pops were forgotten (popRequests keeps them).
    void clearPendingPops() override { ++pendingPopClears; }
    int pendingPopClears = 0;
    std::string versionText;
    bool timerTextOn = false;
    int lowestHighScore = 0;  // isHighScore: a score of at least this enters the table
    std::vector<PendingHighScore> highScores;  // what addHighScore was given
    PendingHighScore pendingHighScore;
    // The screens the menu stacks hold, as the test sets them.
    bool isInMenuStacks(GenericScreen* screen) const override { return screensInStacks.count(screen) > 0; }
    std::set<GenericScreen*> screensInStacks;  // not counted

private:
    IVornhelmApp* previous_;
};

} // namespace testsupport
