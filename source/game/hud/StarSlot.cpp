/*
 * Drives one star slot of the click-frenzy meter through the life of a star or acid glob.
 * launchStar and launchAcid build a small flying container in the scene's "coins" layer and aim it
 * at the slot's group. update lands whatever arrived: a star shows the sitting image and fires the
 * meter's star score event, while overflow slots clear at once and fire the overflow event; acid
 * empties the slot. moveStarTo and redirectFlights hand flights to another slot and re-aim them
 * there. Every update ends with the meter's tooltip and compacting calls.
 */
#include "source/game/hud/StarSlot.h"

#include "resources/CoinBounce.h"
#include "resources/CoinFlip.h"
#include "resources/ThemedImage.h"
#include "source/data/ClickFrenzyMeterClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/hud/ClickFrenzyMeter.h"
#include "source/tools/VornhelmScene.h"

#include <cmath>

namespace {

// Stars and acid globs fly in the scene's coin layer.
engine::Container* flightLayer()
{
    // A missing app, a missing scene, or a "coins" layer that is not a Container gives nullptr,
    // which callers still hand to worldOffsetOf and the flight.
    IVornhelmApp* app = getVornhelmApp();
    VornhelmScene* scene = app ? app->getScene() : nullptr;
    return scene ? dynamic_cast<engine::Container*>(scene->getLayer("coins")) : nullptr;
}

void spawnEffect(const std::string& name, engine::Container* in)
{
    // An empty effect name from the data class spawns nothing.
    if (name.empty())
        return;
    if (IVornhelmApp* app = getVornhelmApp())
        app->spawnEffect(name, in);
}

} // namespace

StarSlot::StarSlot(ClickFrenzyMeter* meter, engine::Container* group, bool overflow)
    : overflow(overflow), meter(meter), group(group)
{
    const ClickFrenzyMeterClass* meterClass = meter->getDataClass();
    // Both sitting images are built once per slot and reused by every showSitting call.
    sittingImage = new ThemedImage(meterClass->sittingStarImg);
    frenzySittingImage = new ThemedImage(meterClass->frenzySittingStarImg);
}

engine::Vector2<float> StarSlot::groupPosition() const
{
    return worldOffsetOf(group.get());
}

bool StarSlot::isFilled() const
{
    // A star still in the air already counts as filled, so a second star sent meanwhile finds the
    // slot taken. An acid flight alone does not count.
    return (group && group->getChildCount() > 0) || starFlight;
}

void StarSlot::launchStar(const engine::Vector2<float>& start, float scale, float distance)
{
    const ClickFrenzyMeterClass* meterClass = meter->getDataClass();
    RefPtr<engine::Container> star = new engine::Container("StarBounce");
    spawnEffect(meterClass->starFx, star.get());
    playSoundWithParams(meterClass->throwStarSound, 1.0f, 1.0f);
    star->addChild(RefPtr<ThemedImage>(new ThemedImage(meterClass->throwStarImg)).get());
    star->setPosition(start);
    star->setScale(scale);

    const engine::Vector2<float> target = groupPosition();
    // A zero distance is derived from the horizontal gap. For example, start x 100 and target x
    // 400 give 300, which is then scaled by throwStarSpeedMult.
    if (distance == 0.0f)
        distance = std::fabs(target.x - start.x);
    engine::Container* layer = flightLayer();
    // The target is a screen position but the star flies inside the layer, so the end point is
    // made relative to that layer.
    const engine::Vector2<float> end = target - worldOffsetOf(layer);
    // Assigning replaces any earlier star flight, and that flight's reference is dropped.
    starFlight = new CoinBounce(star.get(), static_cast<int>(meterClass->throwStarNumBounces),
                                meterClass->throwStarBounceFalloff, meterClass->starBounceSound, 0, layer,
                                distance * meterClass->throwStarSpeedMult, start, end, group->getScale().x);
}

void StarSlot::launchAcid(const engine::Vector2<float>& start)
{
    const ClickFrenzyMeterClass* meterClass = meter->getDataClass();
    RefPtr<engine::Container> acid = new engine::Container("AcidBounce");
    spawnEffect(meterClass->acidFx, acid.get());
    playSoundWithParams(meterClass->throwAcidSound, 1.0f, 1.0f);
    acid->addChild(RefPtr<ThemedImage>(new ThemedImage(meterClass->throwAcidImg)).get());
    acid->setPosition(start);
    // The glob flies at half size without bounces, with its travel scaled by the same star speed
    // multiplier.
    acid->setScale(0.5f);

    const engine::Vector2<float> target = groupPosition();
    engine::Container* layer = flightLayer();
    acidFlight = new CoinFlip(acid.get(), 0, layer, std::fabs(target.x - start.x) * meterClass->throwStarSpeedMult,
                              start, target - worldOffsetOf(layer), group->getScale().x);
}

void StarSlot::update(float seconds)
{
    const ClickFrenzyMeterClass* meterClass = meter->getDataClass();
    IVornhelmApp* app = getVornhelmApp();
    if (starFlight && starFlight->update(seconds)) {
        // The flight is dropped first, so isFilled now depends on the group alone, and a star
        // launched by the events below is not wiped.
        starFlight = nullptr;
        const engine::Vector2<float> at = groupPosition();
        if (app && !meterClass->starFillFx.empty())
            app->spawnEffectAt(meterClass->starFillFx, at);
        playSoundWithParams(meterClass->starFillSound, 1.0f, 1.0f);
        // The slot shows what landed before the event fires: an event may
        // send another star, which must find this slot taken (or free again).
        if (overflow) {
            clear();
            meter->fireEvents(meterClass->overflowStarScoreEvent, at);
        } else {
            showSitting(false);
            meter->fireEvents(meterClass->starScoreEvent, at);
        }
        // The kept-star count is saved again after each landed star.
        if (IVornhelmGameMgr* manager = getVornhelmGameMgr())
            manager->setSavedStars(meter->getFilledCount());
    }
    if (acidFlight && acidFlight->update(seconds)) {
        acidFlight = nullptr;
        if (app && !meterClass->acidFillFx.empty())
            app->spawnEffectAt(meterClass->acidFillFx, groupPosition());
        playSoundWithParams(meterClass->acidFillSound, 1.0f, 1.0f);
        // Landed acid empties the slot, which also removes a star sitting there.
        clear();
    }
    // These run on every update, even when nothing landed.
    meter->tryShowTooltip();
    meter->compactSlots();
}

void StarSlot::moveStarTo(StarSlot& target)
{
    // Only a star that is already sitting (filled, nothing in the air) is redrawn at the target. A
    // star in flight moves across as a flight.
    if (isFilled() && !isBusy())
        target.showSitting(false);
    if (starFlight)
        target.starFlight = starFlight;
    if (acidFlight)
        target.acidFlight = acidFlight;
    // Flights taken over keep flying but are re-aimed at the target's group.
    target.redirectFlights();
    // The target already shares the flights, so clearing this slot drops only this slot's
    // references.
    clear();
}

void StarSlot::redirectFlights()
{
    const engine::Vector2<float> at = groupPosition();
    if (starFlight)
        starFlight->redirect(at);
    if (acidFlight)
        acidFlight->redirect(at);
}

void StarSlot::setFrenzyLook(bool on)
{
    if (overflow || !isFilled())
        return;
    if (on) {
        // Turning the frenzy look on drops anything in the air, and the frenzy sitting image shows
        // at once. Overflow and empty slots are left alone.
        starFlight = nullptr;
        acidFlight = nullptr;
    }
    showSitting(on);
}

void StarSlot::showSitting(bool frenzy)
{
    if (!group)
        return;
    // Emptying first keeps exactly one sitting image in the group.
    group->removeAllChildren();
    group->addChild(frenzy ? frenzySittingImage.get() : sittingImage.get());
}

void StarSlot::clear()
{
    starFlight = nullptr;
    acidFlight = nullptr;
    if (group)
        group->removeAllChildren();
}

void StarSlot::release()
{
    starFlight = nullptr;
    acidFlight = nullptr;
    // Overflow slots share one group, so releasing one of them leaves that group's contents for
    // the others.
    if (group && !overflow)
        group->removeAllChildren();
    sittingImage = nullptr;
    frenzySittingImage = nullptr;
    group = nullptr;
}
