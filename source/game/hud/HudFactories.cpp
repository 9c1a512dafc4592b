/*
 * Fills the factory slot of each of five HUD data classes with a function that creates the
 * matching HUD object from the class, using new, and returns it as an AbstractClassInstance.
 */
#include "source/game/hud/HudFactories.h"

#include "source/data/ClickFrenzyMeterClass.h"
#include "source/data/CoinScaleClass.h"
#include "source/data/FactorySlot.h"
#include "source/data/GameTimerClass.h"
#include "source/data/MidasDudeClass.h"
#include "source/data/VornhelmHUDClass.h"
#include "source/game/hud/ClickFrenzyMeter.h"
#include "source/game/hud/CoinScale.h"
#include "source/game/hud/GameTimer.h"
#include "source/game/hud/MidasDude.h"
#include "source/game/hud/VornhelmHUD.h"

// Each function ignores its second argument and passes the data class straight to the object's
// constructor; the slots hold nothing until this runs.
void registerHudFactories()
{
    // The game manager's HUD ("hudclass").
    FactorySlot<VornhelmHUDClass>::fill([](VornhelmHUDClass* hudClass, void*) -> AbstractClassInstance* {
        return new VornhelmHUD(hudClass);
    });
    // The HUD's coin scale ("coinscale").
    FactorySlot<CoinScaleClass>::fill([](CoinScaleClass* scaleClass, void*) -> AbstractClassInstance* {
        return new CoinScale(scaleClass);
    });
    // The HUD's level timer ("gametimer").
    FactorySlot<GameTimerClass>::fill([](GameTimerClass* timerClass, void*) -> AbstractClassInstance* {
        return new GameTimer(timerClass);
    });
    // The HUD's click-frenzy meter ("clickfrenzymeter").
    FactorySlot<ClickFrenzyMeterClass>::fill([](ClickFrenzyMeterClass* meterClass, void*) -> AbstractClassInstance* {
        return new ClickFrenzyMeter(meterClass);
    });
    // The HUD's commenting character ("midasdudeclass").
    FactorySlot<MidasDudeClass>::fill([](MidasDudeClass* midasClass, void*) -> AbstractClassInstance* {
        return new MidasDude(midasClass);
    });
}
