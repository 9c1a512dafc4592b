// The game's real HUD for tests that run a level: a small layout of its own
// with the coin scale, the click-frenzy meter (three star slots; a frenzy
// click fires "frenzycellclick", "frenzycellclickfull" at a full path
// meter), the sun
// timer (two segments), the jackpot chest (a four-frame lid) and the
// smallest commenting character (MidasFixture.h), written to a
// test folder, with the classes in a test dataset and the pictures in a theme
// of its own. make() builds a fresh HUD as the game manager does (init); the
// chest is there only when the game manager is not running a timed game.
#pragma once

#include "engine/RefPtr.h"
#include "resources/Theme.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/DataSet.h"
#include "source/data/GameTimerClass.h"
#include "source/data/MidasDudeClass.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/game/hud/VornhelmHUD.h"

namespace testsupport {

class HeadlessEngine;
class TempDir;

class ScenarioHud {
public:
    // Writes the layouts (under "hud/" of the folder, the engine's base
    // directory) and the test font, puts the classes "std" in the dataset
    // and the pictures in theme().
    ScenarioHud(HeadlessEngine& engine, TempDir& folder, DataSet& data);
    ~ScenarioHud();
    ScenarioHud(const ScenarioHud&) = delete;
    ScenarioHud& operator=(const ScenarioHud&) = delete;

    // A fresh HUD built over the theme (the application's theme while it
    // builds; the one it had before afterwards).
    VornhelmHUD* make();
    VornhelmHUD* get() const { return hud.get(); }
    Theme* theme() const { return theme_.get(); }

    RefPtr<VornhelmHUDClass> hudClass = new VornhelmHUDClass;
    RefPtr<CoinScaleClass> scaleClass = new CoinScaleClass;
    RefPtr<ClickFrenzyMeterClass> meterClass = new ClickFrenzyMeterClass;
    RefPtr<GameTimerClass> timerClass = new GameTimerClass;
    RefPtr<MidasDudeClass> midasClass = new MidasDudeClass;

private:
    RefPtr<Theme> theme_ = new Theme;
    RefPtr<VornhelmHUD> hud;
};

} // namespace testsupport
