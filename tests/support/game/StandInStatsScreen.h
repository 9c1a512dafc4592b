// A stand-in for a statistics screen, made through the statistics-screen
// data class's slot (fillSlot; the last made is made()). It counts while
// `running` is set and reports itself finished once `finished` is set (the
// test sets both); it records its statistics, title and counting speed; its page is a plain
// container.
#pragma once

#include "engine/Container.h"
#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/data/AbstractClassInstance.h"
#include "source/data/GameStatsScreenClass.h"
#include "source/game/IGameStatsScreen.h"
#include "tests/support/game/MadeBySlot.h"

#include <string>

namespace testsupport {

class StandInStatsScreen final : public engine::Object,
                                 public AbstractClassInstance,
                                 public IGameStatsScreen,
                                 public MadeBySlot<StandInStatsScreen, GameStatsScreenClass> {
public:
    StandInStatsScreen(engine::PersistKey* = nullptr, GameStatsScreenClass* screenClass = nullptr)
        : screenClass(screenClass)
    {
    }
    ~StandInStatsScreen() override { forgetMade(this); }
    StandInStatsScreen(const StandInStatsScreen&) = delete;
    StandInStatsScreen& operator=(const StandInStatsScreen&) = delete;

    void setStats(GameStats* given) override { stats = given; }
    void setTitle(const std::string& given) override { title = given; }
    bool isRunning() override { return running; }
    bool isFinished() override { return finished; }
    void setCountingSpeed(float given) override { speed = given; }
    engine::Component* getPage() override { return page.get(); }

    GameStatsScreenClass* screenClass;  // not counted
    GameStats* stats = nullptr;         // not counted
    std::string title;
    bool running = true;
    bool finished = false;
    float speed = 1.0f;
    RefPtr<engine::Container> page = new engine::Container;
};

} // namespace testsupport
