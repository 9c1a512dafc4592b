/*
 * Starts a click frenzy. Entry turns off score multipliers, shows the frenzy tooltip at the
 * level's middle pot, pushes the frenzy music, requests the cursor, marks the HUD's clickfrenzy
 * state, fires the ready and splat events, and switches to the active looks and the frenzy slot
 * group. The first frenzy click only sets a flag. Once no normal slot is busy, update packs the
 * slots and enters Active.
 */
#include "source/game/hud/CFMIntroState.h"

#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/INormalGameLevel.h"
#include "source/game/hud/CFMActiveState.h"

void CFMIntroState::enter()
{
    ClickFrenzyMeter* meter = getOwner();
    const ClickFrenzyMeterClass* meterClass = meter->getDataClass();
    // Reset on each entry, so a click from an earlier frenzy cannot skip the wait.
    clicked = false;
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    if (manager) {
        manager->enableScoreMultipliers(false);
        if (INormalGameLevel* level = ClickFrenzyMeter::currentNormalLevel())
            manager->showTooltipsFor(std::string(ClickFrenzyMeter::kFrenzyTooltip) + "/ur", level->getMiddlePot());
    }
    if (IVornhelmApp* app = getVornhelmApp())
        app->pushMusic(meterClass->music);
    meter->requestFrenzyCursor(true);
    if (IVornhelmHud* hud = manager ? manager->getHud() : nullptr)
        hud->setMidasStateActive("clickfrenzy", true);
    meter->fireEvents(meterClass->eventOnActive, meter->itemPosition("button_ready"));
    // A zero countdown means Active never starts fast mode unless something sets a positive value.
    meter->fastModeCountdown = 0.0f;
    meter->fastMode = false;
    // The splat fires at a fixed screen position, not at a layout item.
    meter->fireEvents(meterClass->startClickFrenzySplat, {500.0f, 300.0f});
    meter->setFrenzyLook(true);
    playSounds(meterClass->clickFrenzyStartSounds);
    meter->selectLooks(ClickFrenzyMeter::kLookActive);
    meter->frenzyStarted.emit();
    meter->showSlotGroups(true);
}

void CFMIntroState::exit()
{
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
        manager->closeTooltips(ClickFrenzyMeter::kFrenzyTooltip);
}

void CFMIntroState::update(float)
{
    ClickFrenzyMeter* meter = getOwner();
    // Waiting for idle normal slots keeps stars in flight from being moved. Packing first lets
    // Active drain from index filled-1.
    if (clicked && !meter->isAnyNormalSlotBusy()) {
        meter->compactSlots();
        meter->changeState(meter->getActiveState());
    }
}
