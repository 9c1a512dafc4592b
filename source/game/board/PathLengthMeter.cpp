/*
 * Builds the meter's scene from its class (the backing image, then one tier instance per tier) and
 * drives it each frame. update drains the current tier by time and singers and steps down when it
 * empties; advance climbs ranks and tiers. current_ indexes tiers_, and every lookup goes through
 * getTier, which gives null outside the range.
 */
#include "source/game/board/PathLengthMeter.h"

#include "engine/Container.h"
#include "resources/ThemedImage.h"
#include "source/data/MessageMap.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/IGameLevel.h"
#include "source/game/INormalGameLevel.h"

PathLengthMeter::PathLengthMeter(PathLengthMeterClass* meterClass)
    : VornhelmClassInstance<PathLengthMeterClass>(meterClass)
{
    // Children are added only when the scene item is a container; the tier instances are kept even
    // without one.
    auto* item = dynamic_cast<engine::Container*>(getSceneItem());
    if (meterClass && !meterClass->bgImage.empty() && item) {
        RefPtr<ThemedImage> backing = new ThemedImage(meterClass->bgImage);
        item->addChild(backing);
    }
    if (meterClass)
        for (const PathLengthMeterTier& tier : meterClass->tiers) {
            RefPtr<PLMTierInstance> instance = new PLMTierInstance(tier, *this);
            if (item)
                item->addChild(instance->getSceneItem());
            tiers_.push_back(instance);
        }
    if (IVornhelmApp* app = getVornhelmApp())
        getMessageSignal("levelcoolingdown", app->getMessageMap())
            .connect(this, &PathLengthMeter::onLevelCoolingDown);
}

PathLengthMeter::~PathLengthMeter() = default;

PLMTierInstance* PathLengthMeter::getTier(int index) const
{
    // An out-of-range index, such as current_ 0 in a meter with no tiers, gives null.
    return index >= 0 && index < getTierCount() ? tiers_[static_cast<size_t>(index)].get() : nullptr;
}

PLMTierInstance* PathLengthMeter::getCurrentTier() const
{
    return getTier(current_);
}

bool PathLengthMeter::isLastTier(const PLMTierInstance* tier) const
{
    return !tiers_.empty() && tiers_.back().get() == tier;
}

void PathLengthMeter::ding(const std::string& sound, float pitch)
{
    dingSound_ = sound;
    dingPitch_ = pitch;
    replayDing();
}

void PathLengthMeter::replayDing()
{
    if (IVornhelmApp* app = getVornhelmApp())
        app->playSound(dingSound_, 1.0f, dingPitch_);
}

void PathLengthMeter::update(float seconds)
{
    // Time adds only while running; singers add seconds times their count times sirenSongMult, so
    // two singers at 0.5 over 1 s add 1 s.
    if (running_)
        pendingDecay_ += seconds;
    const int singers = getSingerCount();
    if (singers > 0 && dataClass)
        pendingDecay_ += seconds * static_cast<float>(singers) * dataClass->sirenSongMult;
    // A negative value, the pause set below, holds off draining until enough seconds have been
    // added to lift it above zero.
    if (pendingDecay_ > 0.0f) {
        // Any decay clears the full state, so the next fill is announced again.
        full_ = false;
        fullAnnounced_ = false;
        PLMTierInstance* tier = getCurrentTier();
        const bool lit = tier && tier->decay(pendingDecay_);
        pendingDecay_ = 0.0f;
        // When the current tier has nothing lit, the tier below becomes current and its pause
        // starts; tier 0 stays current.
        if (tier && !lit && current_ > 0) {
            --current_;
            pendingDecay_ = -getCurrentTier()->getTier().tierPauseTime;
        }
    }
    for (const RefPtr<PLMTierInstance>& tier : tiers_)
        tier->pulse(seconds);
}

void PathLengthMeter::advance()
{
    PLMTierInstance* tier = getCurrentTier();
    // A true result from advanceRank ends the advance; false is taken as the tier being full.
    if (!tier || tier->advanceRank())
        return;
    if (isLastTier(tier)) {
        announceTierFull();
        return;
    }
    ++current_;
    getCurrentTier()->rankUp();
}

void PathLengthMeter::announceTierFull()
{
    PLMTierInstance* tier = getCurrentTier();
    IVornhelmApp* app = getVornhelmApp();
    // The ding plays at the top of the pitch range on every call; the star and event wait until
    // decay clears fullAnnounced_.
    if (tier && app)
        app->playSound(tier->getTier().dingSound, 1.0f, tier->getTier().pitchRange.second);
    if (fullAnnounced_)
        return;
    fullAnnounced_ = true;
    IVornhelmGameMgr* gameMgr = getVornhelmGameMgr();
    IGameLevel* level = gameMgr ? gameMgr->currentLevel() : nullptr;
    if (INormalGameLevel* normal = level ? level->asNormalLevel() : nullptr)
        normal->growStar();
    if (dataClass && !dataClass->midasMaxEvent.empty() && gameMgr)
        if (IVornhelmHud* hud = gameMgr->getHud())
            hud->playMidasEvent(dataClass->midasMaxEvent);
    full_ = true;
}

std::string PathLengthMeter::getEndpointCellClass()
{
    PLMTierInstance* tier = getCurrentTier();
    if (!tier)
        return "copperendpoint";
    if (!tier->getTier().spawnSound.empty())
        if (IVornhelmApp* app = getVornhelmApp())
            app->playSound(tier->getTier().spawnSound, 1.0f, 1.0f);
    return tier->getTier().spawnClass;
}
