/*
 * Cross-fades a cell from the previous pot contents to its own picture, layer by layer. enter
 * moves each layer's own children out and back in at alpha 0, with the partner's matching layer
 * item added first. update raises each layer's alpha on a staggered clock while lowering the
 * partner's, and exit takes the partner items back out. The cell's fadePartner_, fadeSpeed_ and
 * level-done fields are shared with fadeSwitchFrom and scheduleLevelDoneSwitch, which set them
 * before the state is entered.
 */
#include "source/game/board/cell/FadeSwitchingState.h"

#include "engine/Container.h"
#include "source/data/CellClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPot.h"
#include "source/game/board/IPotContents.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/ILayeredSceneObject.h"

#include <algorithm>

engine::Container* CBaseCell::FadeSwitchingState::layerOf(int layer) const
{
    return dynamic_cast<engine::Container*>(cell()->getLayerItem(layer));
}

engine::Component* CBaseCell::FadeSwitchingState::partnerLayerOf(int layer) const
{
    IGameCell* partner = cell()->fadePartner_.get();
    ILayeredSceneObject* layered = partner ? partner->asLayeredSceneObject() : nullptr;
    ISceneObject* object = layered ? layered->getLayer(layer) : nullptr;
    return object ? object->getSceneItem() : nullptr;
}

void CBaseCell::FadeSwitchingState::enter()
{
    CBaseCell* c = cell();
    elapsed_ = 0.0f;
    started_ = false;
    // At speed 1 layer i starts fading 0.2·i seconds in and takes 0.3 seconds; speed 2 halves
    // both. fadeSpeed_ must be nonzero.
    layerDelay_ = 0.2f / c->fadeSpeed_;
    fadeTime_ = 0.3f / c->fadeSpeed_;
    progress_.fill(0.0f);
    c->onFadeSwitchStart();
    for (int i = 0; i < kLayerCount; ++i) {
        engine::Container* layer = layerOf(i);
        if (!layer)
            continue;
        std::vector<RefPtr<engine::Component>>& saved = savedChildren_[i];
        saved.clear();
        for (int k = 0; k < layer->getChildCount(); ++k)
            saved.push_back(layer->getChild(k));
        layer->removeAllChildren();
        // The partner's item is added before the cell's own children.
        if (engine::Component* partner = partnerLayerOf(i))
            layer->addChild(partner);
        for (const RefPtr<engine::Component>& child : saved) {
            layer->addChild(child.get());
            child->setAlpha(0.0f);
        }
    }
    if (INormalGameLevel* level = c->getLevel())
        level->setCellPending(c, true);
}

void CBaseCell::FadeSwitchingState::spreadLevelDone()
{
    CBaseCell* c = cell();
    // The spread runs once, on the first update after elapsed_ passes the delay.
    if (!c->levelDoneSpreadPending_ || elapsed_ <= c->levelDoneDelay_)
        return;
    c->levelDoneSpreadPending_ = false;
    if (!c->pot_)
        return;
    const RefPtr<CBaseCell> keep = c->selfReference();
    // Each of the six sides is tried; neighbours already fading are skipped, so the spread does
    // not restart them.
    for (int side = 0; side < 6; ++side) {
        IPot* neighbour = c->pot_->getNeighbour(Direction::fromSide(side));
        if (!neighbour || !neighbour->asHostPot())
            continue;
        IPotContents* contents = neighbour->getContents();
        if (!contents || contents->isFadeSwitching())
            continue;
        if (IGameCell* other = contents->asGameCell())
            other->switchOnLevelDone(c->levelDoneDelay_, c->fadeSpeed_);
    }
}

void CBaseCell::FadeSwitchingState::update(float seconds)
{
    CBaseCell* c = cell();
    elapsed_ += seconds;
    spreadLevelDone();
    for (int i = 0; i < kLayerCount; ++i) {
        // At speed 1 and elapsed_ 0.35, layer 1 has t = 0.15 and progress 0.5.
        const float t = elapsed_ - static_cast<float>(i) * layerDelay_;
        if (t <= 0.0f)
            continue;
        progress_[i] = std::min(t / fadeTime_, 1.0f);
        for (const RefPtr<engine::Component>& child : savedChildren_[i]) {
            child->setAlpha(progress_[i]);
            // Layer 0 has no partner fade of its own; layer 1 lowers it through the "below" line,
            // which only ever lowers that alpha.
            if (i == 0)
                continue;
            if (engine::Component* partner = partnerLayerOf(i))
                partner->setAlpha(1.0f - progress_[i]);
            if (engine::Component* below = partnerLayerOf(i - 1))
                below->setAlpha(std::min(below->getAlpha(), 1.0f - progress_[i]));
        }
    }
    // The state stays until the last layer is fully shown and any level-done spread has run.
    const bool done = progress_[kLayerCount - 1] == 1.0f;
    if (!started_) {
        // The sounds and effect fire once, on the first update; "fastswitchto" is picked when that
        // first update already finishes the fade.
        c->playSounds(done ? "fastswitchto" : "switchto");
        spawnEffectInLayer(c->dataClass->switchFx, nullptr, c->getCenter());
        started_ = true;
    }
    if (done && !c->levelDoneSpreadPending_)
        c->changeState("idle");
}

void CBaseCell::FadeSwitchingState::exit()
{
    CBaseCell* c = cell();
    // Marking the level-done switch complete makes fadeSwitchFrom refuse any later fade on this
    // cell.
    if (c->levelDoneSwitchScheduled_)
        c->levelDoneSwitchComplete_ = true;
    c->onFadeSwitchEnd();
    for (int i = 0; i < kLayerCount; ++i) {
        progress_[i] = 0.0f;
        if (engine::Component* partner = partnerLayerOf(i))
            if (engine::Container* layer = layerOf(i))
                layer->removeChild(partner);
        savedChildren_[i].clear();
    }
    c->fadePartner_ = nullptr;
    if (INormalGameLevel* level = c->getLevel())
        level->setCellPending(c, false);
    c->levelDoneSpreadPending_ = false;
    c->levelDoneEvent_.clear();
    c->levelDoneDelay_ = 0.0f;
}
