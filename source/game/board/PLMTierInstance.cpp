/*
 * Plays one tier of the path-length meter. advanceRank lights ranks one by one, each with an
 * optional image and a ding pitched by rank over rank count, and lighting the last rank completes
 * the tier. decay pours time into fill_ and, past the tier's threshold, puts out the top rank with
 * a decay sound until none is lit. pulse eases grown lights back to scale 1 each frame.
 */
#include "source/game/board/PLMTierInstance.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "resources/ThemedImage.h"
#include "source/data/PathLengthMeterClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/IVornhelmHud.h"
#include "source/game/board/PathLengthMeter.h"

#include <cmath>

namespace {

// A linear blend: range (0.8, 1.2) at fraction 0.25 gives 0.9.
float pitchAt(const PathLengthMeterTier::Range& range, float fraction)
{
    return range.first + fraction * (range.second - range.first);
}

void play(const std::string& sound, float pitch)
{
    if (IVornhelmApp* app = getVornhelmApp())
        app->playSound(sound, 1.0f, pitch);
}

} // namespace

PLMTierInstance::PLMTierInstance(const PathLengthMeterTier& tier, PathLengthMeter& meter)
    : tier_(&tier), meter_(&meter), rankCount_(static_cast<int>(tier.levels.size()))
{
}

bool PLMTierInstance::advanceRank()
{
    ++rank_;
    // A negative fill is a grace period that decay must fill before it counts.
    fill_ = -tier_->decayGraceTime;
    // Past the last rank the tier stays full with its rank clamped and fill 0; with no levels
    // rank_ returns to -1.
    if (rank_ >= rankCount_) {
        fill_ = 0.0f;
        rank_ = rankCount_ - 1;
        return false;
    }
    const PathLengthMeterLevel& level = tier_->levels[static_cast<size_t>(rank_)];
    // A rank without an image leaves a null entry.
    rankImages_.resize(static_cast<size_t>(rank_) + 1);
    if (!level.image.empty()) {
        RefPtr<engine::Component> image = new ThemedImage(level.image, ThemedImage::Pivot::Centred);
        image->setPosition(level.position);
        rankImages_[static_cast<size_t>(rank_)] = image;
        if (auto* container = dynamic_cast<engine::Container*>(getSceneItem()))
            container->addChild(image);
        // With pulseSize 1.3 the earlier lights take 1.198, two thirds of the growth, and the new
        // one takes 1.3.
        const float pulse = meter_->dataClass ? meter_->dataClass->pulseSize : 1.0f;
        for (const RefPtr<engine::Component>& lit : rankImages_)
            if (lit)
                lit->setScale(1.0f + 0.66f * (pulse - 1.0f));
        image->setScale(pulse);
    }
    // With 4 ranks the dings use 0, 0.25, 0.5 and 0.75 of the pitch range.
    meter_->ding(tier_->dingSound,
                 pitchAt(tier_->pitchRange, static_cast<float>(rank_) / static_cast<float>(rankCount_)));
    if (rank_ == rankCount_ - 1)
        complete();
    return true;
}

void PLMTierInstance::complete()
{
    const engine::Vector2<float> offset =
        meter_->dataClass ? meter_->dataClass->scoreAttachOffset : engine::Vector2<float>();
    const engine::Vector2<float> at = getWorldPosition() + offset;
    if (IVornhelmApp* app = getVornhelmApp()) {
        app->spawnEffectAt(tier_->completeFx, at);
        app->playSound(tier_->completeSound, 1.0f, 1.0f);
    }
    if (IVornhelmGameMgr* gameMgr = getVornhelmGameMgr())
        gameMgr->fireEvents(tier_->scoreEvent, at, tier_->bonusPoints, std::string());
    if (meter_->isLastTier(this))
        meter_->setFull();
}

void PLMTierInstance::rankUp()
{
    // The event and tooltip follow even when every rank was already lit.
    advanceRank();
    IVornhelmGameMgr* gameMgr = getVornhelmGameMgr();
    if (!gameMgr)
        return;
    if (!tier_->midasEvent.empty())
        if (IVornhelmHud* hud = gameMgr->getHud())
            hud->playMidasEvent(tier_->midasEvent);
    if (!tier_->tooltip.empty())
        gameMgr->showTooltipsAt(tier_->tooltip, meter_->getCenter() + tier_->tooltipOffs);
}

bool PLMTierInstance::decay(float seconds)
{
    if (rank_ == -1) {
        fill_ = 0.0f;
        return false;
    }
    // This check also keeps 1 / decay below from dividing by zero.
    if (tier_->decay <= 0.0f)
        return true;
    // With decay 0.5, grace 1 and extraDecayMult 1, fill runs from -1 to past 2, so the rank goes
    // out after 3 seconds.
    fill_ += tier_->levels[static_cast<size_t>(rank_)].extraDecayMult * seconds;
    if (fill_ <= 1.0f / tier_->decay)
        return true;
    fill_ = 0.0f;
    loseRank();
    if (rank_ == -1) {
        clear();
        return false;
    }
    return true;
}

void PLMTierInstance::loseRank()
{
    const int r = rank_;
    const float fraction = static_cast<float>(r) / static_cast<float>(rankCount_);
    // The pitch comes from the rank before it goes out.
    if (meter_->getSingerCount() != 0)
        play(tier_->sirenDecaySound, pitchAt(tier_->sirenDecayPitchRange, fraction));
    else
        play(tier_->decaySound, pitchAt(tier_->decayPitchRange, fraction));
    if (static_cast<size_t>(r) < rankImages_.size()) {
        if (const RefPtr<engine::Component>& image = rankImages_[static_cast<size_t>(r)])
            image->setFlags(engine::Component::FLAG_DELETE_PENDING);
        rankImages_.resize(static_cast<size_t>(r));
    }
    rank_ = r - 1;
}

void PLMTierInstance::clear()
{
    rank_ = -1;
    for (const RefPtr<engine::Component>& image : rankImages_)
        if (image)
            image->setFlags(engine::Component::FLAG_DELETE_PENDING);
    rankImages_.clear();
}

void PLMTierInstance::pulse(float seconds)
{
    const PathLengthMeterClass* meterClass = meter_->dataClass;
    if (!meterClass)
        return;
    for (const RefPtr<engine::Component>& image : rankImages_) {
        if (!image)
            continue;
        const float s = image->getScale().x;
        float b = (1.0f - s) * meterClass->pulseReturnFactor;
        if (b == 0.0f)
            continue;
        // A light near 1 still moves at least pulseMinDecay per second, so it reaches 1.
        if (meterClass->pulseMinDecay > std::fabs(b))
            b = std::copysign(meterClass->pulseMinDecay, b);
        // Scale 1.3 and pulseReturnFactor 2 give b = -0.6, so 0.1 s gives 1.24; 1 s would give 0.7
        // and is set to 1.
        const float d = s + b * seconds;
        // Past 1 the light rests at exactly 1.
        image->setScale(((1.0f - d) > 0.0f) == (b > 0.0f) ? d : 1.0f);
    }
}
