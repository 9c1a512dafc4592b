/*
 * Runs one component's timeline against the building. The constructor turns the description's
 * relative times into seconds for the group and sets the layout item's starting visibility. Each
 * update then advances the elapsed time, fires the one-shot sound, effect and tooltip, and
 * computes an opacity that applyOpacity writes to the item, keeping the building's composite set,
 * darkeners and saved pieces current. firstShow runs once when the piece first comes up and end
 * once when the timeline finishes; an elapsed time beyond kSilentAfter silences both.
 */
#include "source/game/building/VornhelmBuildingComponent.h"

#include "engine/Component.h"
#include "source/data/VornhelmBuildingComponentDesc.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/building/VornhelmBuilding.h"

#include <algorithm>

// Example: value 0.25 with "%" and "-" in a group time of 8 gives 0.25 * 8 = 2, then 8 - 2 = 6.
// "-" is checked before "+", so when both are set the minus wins.
float VornhelmBuildingComponent::resolveTime(const RelativeValue& value, float groupTime)
{
    float v = value.value;
    if (value.percent)
        v *= groupTime;
    if (value.minus)
        v = groupTime - v;
    else if (value.plus)
        v = groupTime + v;
    return v;
}

VornhelmBuildingComponent::VornhelmBuildingComponent(const VornhelmBuildingComponentDesc& description,
                                                     VornhelmBuilding& owner, float groupTime)
    : desc(description), building(owner)
{
    kill = resolveTime(desc.killTime, groupTime);
    // Start and fade-in end are capped at the kill time, so a piece never fades in after it should
    // already be gone.
    start = std::min(resolveTime(desc.delayTime, groupTime), kill);
    fadeInEnd = std::min(resolveTime(desc.fadeInTime, groupTime), kill);
    fadeOut = resolveTime(desc.fadeOutTime, groupTime);
    soundAt = resolveTime(desc.soundTime, groupTime);
    fxAt = resolveTime(desc.fxTime, groupTime);
    tooltipAt = resolveTime(desc.tooltipTime, groupTime);

    item = building.findItem(desc.componentName);
    bool save = desc.save;
    // A piece not shown while hurried is pushed past every moment and past kSilentAfter, so it
    // spawns and plays nothing; it is still recorded below when the description saves.
    if (desc.dontShowIfHurried && building.isHurried()) {
        elapsed = kOverTime;
    } else if (item) {
        wasVisible = item->getAlpha() > 0.0f;
        // With dontShowIfWasInvisible, a piece already showing is shown again without being
        // re-saved, and a hidden one is skipped by pushing it past its timeline.
        if (desc.dontShowIfWasInvisible) {
            if (wasVisible) {
                VornhelmBuilding::showItem(item.get());
                save = false;
            } else {
                elapsed = kOverTime;
            }
        } else if (wasVisible) {
            VornhelmBuilding::showItem(item.get());
        } else {
            VornhelmBuilding::hideItem(item.get());
        }
        visibleAtCreation = wasVisible;
    }
    if (save)
        building.savePiece(desc.componentName, 1.0f, desc.composite);
}

VornhelmBuildingComponent::~VornhelmBuildingComponent() = default;

const std::string& VornhelmBuildingComponent::getName() const
{
    return desc.componentName;
}

bool VornhelmBuildingComponent::isPersist() const
{
    return desc.persist;
}

void VornhelmBuildingComponent::setVisibleFrom(bool visibleNow)
{
    visible = visibleNow;
    if (!item)
        return;
    if (visibleNow)
        VornhelmBuilding::showItem(item.get());
    else
        VornhelmBuilding::hideItem(item.get());
}

bool VornhelmBuildingComponent::hurriedPast(float limit) const
{
    return building.isHurried() && building.getHurryMult() >= limit;
}

bool VornhelmBuildingComponent::update(float seconds)
{
    // The first show: at once for an item that showed when the component
    // was made, otherwise on the first update after the piece came up.
    if (seconds > 0.0f) {
        // cameUp compares the visibility left by the last update with the one before it, so a
        // piece fading in from zero gets its first show on the next update.
        const bool cameUp = visible && !wasVisible;
        wasVisible = visible;
        if (!spawned && (visibleAtCreation || cameUp))
            firstShow();
    }
    elapsed += seconds;

    // Each one-shot is marked done once its moment passes, even when hurrying suppresses it, so it
    // is never played late.
    if (!soundDone && elapsed > soundAt && elapsed < kSilentAfter) {
        soundDone = true;
        if (!desc.timedSound.empty() && !hurriedPast(kNoSoundsHurry))
            building.queueSound(desc.timedSound);
    }
    if (!fxDone && elapsed > fxAt && elapsed < kSilentAfter) {
        fxDone = true;
        if (!desc.timedFx.empty() && !hurriedPast(kNoEffectsHurry))
            spawnEffectAtComponent(item.get(), desc.timedFx);
    }
    if (!tooltipDone && elapsed > tooltipAt && elapsed < kSilentAfter) {
        tooltipDone = true;
        IVornhelmGameMgr* manager = getVornhelmGameMgr();
        if (!desc.tooltip.empty() && manager) {
            engine::Vector2<float> at = item ? item->getPositionIn(nullptr) : engine::Vector2<float>();
            at.x += desc.tooltipOffs.x;
            at.y += desc.tooltipOffs.y;
            manager->showTooltipsAt(desc.tooltip, at);
        }
    }

    float a = 0.0f;
    bool apply = true;
    bool finished = false;
    if (elapsed < start) {
        apply = false;
    } else if (elapsed < fadeInEnd) {
        // The fade-in fraction runs from zero to fadeInEnd: with fadeInEnd 4 and elapsed 3 the
        // opacity is 0.75.
        a = std::clamp(elapsed / fadeInEnd, 0.0f, 1.0f);
    } else if (elapsed < kill) {
        a = 1.0f;
    } else if (fadeOut > 0.0f && elapsed < kill + fadeOut) {
        // Linear fade-out after the kill time: kill 10, fadeOut 2, elapsed 11 gives 1 - 1/2 = 0.5.
        a = std::clamp(1.0f - (elapsed - kill) / fadeOut, 0.0f, 1.0f);
    } else {
        // Over: a piece with a kill time and no fade-out keeps what it shows.
        apply = fadeOut > 0.0f || kill == 0.0f;
        // Persist pieces never finish, so the building keeps them at their last opacity.
        finished = !desc.persist;
    }
    if (item && apply)
        applyOpacity(a);
    else
        visible = a > 0.0f;

    if (finished) {
        // A piece that ends without ever coming up still gets its first show (name registration,
        // spawn sound and effect) unless it ran past kLateShow.
        if (!spawned && elapsed < kLateShow)
            firstShow();
        if (!ended)
            end();
    }
    return finished;
}

void VornhelmBuildingComponent::applyOpacity(float a)
{
    if (desc.composite) {
        // A composite piece joins the building's composite set only at full opacity and leaves it
        // as soon as it drops below.
        if (a >= 1.0f) {
            reachedFull = true;
            if (!inComposite) {
                inComposite = true;
                building.addCompositeItem(desc.componentName, item.get());
            }
        } else if (inComposite) {
            inComposite = false;
            building.removeCompositeItem(desc.componentName);
        }
    }
    if (desc.killDarkenLayerWhileOpaque) {
        if (a > 0.0f)
            building.addDarkener(this);
        else
            building.removeDarkener(this);
    }
    const float old = item->getAlpha();
    item->setAlpha(a);
    if (a > 0.0f)
        VornhelmBuilding::showItem(item.get());
    else
        VornhelmBuilding::hideItem(item.get());
    visible = a > 0.0f;

    // Saved once, when the opacity reaches or passes the mark: a piece that
    // rests on the mark is not written to the store again every frame.
    const float mark = desc.saveAtAlpha;
    if (mark > kNeverSave && !savedAtAlpha) {
        // The product is negative only when old and new lie on opposite sides of the mark: mark
        // 0.5, old 0.4, new 0.6 gives 0.1 * -0.1 < 0.
        const bool crossed = (mark - old) * (mark - a) < 0.0f;
        if (crossed || a == mark) {
            savedAtAlpha = true;
            building.savePiece(desc.componentName, mark, desc.composite);
        }
    }
}

void VornhelmBuildingComponent::firstShow()
{
    // Returns before spawned is set, so a component pushed past its timeline never registers its
    // name with the building.
    if (elapsed > kSilentAfter)
        return;
    if (desc.stopMusicOnShow) {
        if (IVornhelmApp* app = getVornhelmApp())
            app->stopMusic();
    }
    spawned = true;
    building.registerComponentName(this);
    if (!desc.spawnSound.empty() && !hurriedPast(kNoSoundsHurry))
        building.queueSound(desc.spawnSound);
    if (!desc.spawnFx.empty() && !hurriedPast(kNoEffectsHurry))
        spawnEffectAtComponent(item.get(), desc.spawnFx);
}

void VornhelmBuildingComponent::end()
{
    // The darkener is released before the silence check, so even a silent ending stops holding the
    // darken layer.
    if (desc.killDarkenLayerWhileOpaque)
        building.removeDarkener(this);
    if (elapsed > kSilentAfter)
        return;
    ended = true;
    if (!desc.endSound.empty() && !hurriedPast(kNoSoundsHurry))
        building.queueSound(desc.endSound);
    if (!desc.endFx.empty() && !hurriedPast(kNoEffectsHurry))
        spawnEffectAtComponent(item.get(), desc.endFx);
}
