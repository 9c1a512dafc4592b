/*
 * Runs a click frenzy once it is active. Entry closes the frenzy tooltip, sets the saved stars to
 * zero and arms the drain timer for one star. Each update counts down the fast-mode delay and,
 * when the drain timer runs out, clears the last filled normal slot, fires its countdown event and
 * rearms. With no filled slot left it goes to NotReady, and exit undoes the music, multipliers,
 * HUD mark, cursor and looks.
 */
#include "source/game/hud/CFMActiveState.h"

#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/hud/CFMNotReadyState.h"

void CFMActiveState::enter()
{
    ClickFrenzyMeter* meter = getOwner();
    if (IVornhelmGameMgr* manager = getVornhelmGameMgr()) {
        manager->closeTooltips(ClickFrenzyMeter::kFrenzyTooltip);
        // With zero saved stars, a meter built by init after this seats no slot.
        manager->setSavedStars(0);
    }
    drainTimer = meter->getDataClass()->frenzyTimePerStar;
}

void CFMActiveState::exit()
{
    ClickFrenzyMeter* meter = getOwner();
    IVornhelmGameMgr* manager = getVornhelmGameMgr();
    // The manager may be null; the HUD lookup below checks it again.
    if (manager) {
        manager->closeTooltips(ClickFrenzyMeter::kFrenzyTooltip);
        manager->enableScoreMultipliers(true);
    }
    if (IVornhelmApp* app = getVornhelmApp())
        app->popMusic();
    if (IVornhelmHud* hud = manager ? manager->getHud() : nullptr)
        hud->setMidasStateActive("clickfrenzy", false);
    meter->fastMode = false;
    meter->setFrenzyLook(false);
    playSounds(meter->getDataClass()->clickFrenzyEndSounds);
    meter->frenzyEnded.emit();
    meter->requestFrenzyCursor(false);
}

void CFMActiveState::update(float seconds)
{
    ClickFrenzyMeter* meter = getOwner();
    // Only a positive countdown can switch on fast mode. After that, the meter's update passes ten
    // times the frame time to this state.
    if (meter->fastModeCountdown > 0.0f) {
        meter->fastModeCountdown -= seconds;
        if (meter->fastModeCountdown <= 0.0f)
            meter->fastMode = true;
    }
    drainTimer -= seconds;
    // Example: with frenzyTimePerStar 2 and 0.5 s frames, a star drains every fourth frame. The +=
    // keeps the overshoot, so a timer at -0.1 becomes 1.9.
    if (drainTimer > 0.0f)
        return;
    const int filled = meter->getFilledCount();
    if (filled > 0) {
        // Clearing index filled-1 takes the last star only because compactSlots packs the filled
        // slots from the front.
        StarSlot& slot = meter->getNormalSlots()[static_cast<size_t>(filled - 1)];
        meter->fireEvents(meter->getDataClass()->countdownStarEvent, slot.groupPosition());
        slot.clear();
        drainTimer += meter->getDataClass()->frenzyTimePerStar;
    } else {
        meter->changeState(meter->getNotReadyState());
    }
}
