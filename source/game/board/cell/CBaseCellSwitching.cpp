// How a cell leaves the board or makes way for another: popping (into its
// switch target or condemned), condemning, the level-done switch, the fade
// switch from the old contents, and the lightning zap.
#include "source/game/board/cell/CBaseCell.h"

#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/IPot.h"
#include "source/game/board/cell/CondemnedState.h"
#include "source/game/cells/CellImageLayerStack.h"
#include "source/game/INormalGameLevel.h"

void CBaseCell::pop()
{
    const RefPtr<CBaseCell> keep = selfReference();
    INormalGameLevel* level = getLevel();
    if (level)
        level->setCellPending(this, true);
    showExplodeEffect();
    playSounds(crushedByMinotaur_ ? "minotaurcrushedme" : popSoundEvent_);
    if (!switchTargetClass_.empty() && level) {
        level->removeClassCount(switchTargetClass_);
        level->setPathLimiting(false);
        const std::string target = switchTargetClass_;
        switchTargetClass_.clear();
        IGameCell* made = level->spawnLimitedCell(target, switchTargetPathClass_, switchTargetPathTags_, true);
        // Counted here, so a replacement no pot takes is freed.
        const RefPtr<IGameCell> replacement = made;
        IPotContents* contents = made ? made->asPotContents() : nullptr;
        IHostPot* host = pot_ ? pot_->asHostPot() : nullptr;
        if (contents && host)
            host->switchContentsNow(contents);
        level->setPathLimiting(true);
        if (contents)
            return;
    }
    condemn();
}

void CBaseCell::showExplodeEffect()
{
    if (energizeColour_.empty())
        energizeColour_ = rewardColour_;
    IVornhelmApp* app = getVornhelmApp();
    if (!app)
        return;
    const engine::Vector2<float> centre = getCenter();
    bool spawned = false;
    if (!energizeColour_.empty()) {
        const auto reward = dataClass->colourRewards.find(energizeColour_);
        if (reward != dataClass->colourRewards.end())
            for (const std::string& name : reward->second.explodeFx)
                if (spawnEffectInLayer(name, nullptr, centre))
                    spawned = true;
    }
    if (!spawned)
        spawnEffectInLayer(dataClass->explodeFx, nullptr, centre);
}

void CBaseCell::condemn()
{
    const RefPtr<CBaseCell> keep = selfReference();
    emitPathChanged();
    if (INormalGameLevel* level = getLevel()) {
        level->onCellGoingAway(this);
        level->setCellPending(this, false);
    }
    enterState(condemnedState_.get());
    if (IHostPot* host = pot_ ? pot_->asHostPot() : nullptr)
        host->releaseContents();
}

void CBaseCell::emitPathChanged()
{
    IPathHost* host = asPathHost();
    pathChanged.emit(this, host ? host->getActiveSegment() : nullptr);
}

void CBaseCell::popWithoutEffect()
{
    popSoundEvent_.clear();
    if (isIndestructible())
        resetToNormal();
    else
        pop();
}

void CBaseCell::setSwitchTarget(const std::string& cellClass, const std::string& pathClass,
                                const std::string& pathTags)
{
    std::string target = cellClass;
    if (target.empty()) {
        const auto reward = dataClass->colourRewards.find(energizeColour_);
        if (reward != dataClass->colourRewards.end())
            target = reward->second.switchToOnPop;
    }
    if (target.empty())
        target = dataClass->switchToOnPop;
    INormalGameLevel* level = getLevel();
    auto className = [](const std::string& name) {
        const CellClass* found = findDataItemAs<CellClass>(name);
        return found ? found->name : name;
    };
    if (!switchTargetClass_.empty()) {
        setImageCondition("switchingto_" + className(switchTargetClass_), false);
        if (level)
            level->removeClassCount(switchTargetClass_);
    }
    switchTargetClass_ = target;
    switchTargetPathClass_ = pathClass;
    switchTargetPathTags_ = pathTags;
    if (!switchTargetClass_.empty()) {
        setImageCondition("switchingto_" + className(switchTargetClass_), true);
        if (level)
            level->addClassCount(switchTargetClass_);
    }
}

void CBaseCell::switchOnLevelDone(float delay, float speed)
{
    if (isFadeSwitching())
        return;
    INormalGameLevel* level = getLevel();
    if (!level)
        return;
    const RefPtr<IGameCell> made = level->spawnCell("cellonleveldone", "normal", "default");
    IPotContents* contents = made ? made->asPotContents() : nullptr;
    if (!contents)
        return;
    made->scheduleLevelDoneSwitch(delay);
    const RefPtr<CBaseCell> keep = selfReference();
    if (IHostPot* host = pot_ ? pot_->asHostPot() : nullptr)
        host->switchContents(contents, speed);
}

void CBaseCell::scheduleLevelDoneSwitch(float delay)
{
    levelDoneDelay_ = delay;
    levelDoneSwitchScheduled_ = true;
    levelDoneSpreadPending_ = true;
    levelDoneEvent_ = "cellonleveldone";
}

void CBaseCell::fadeSwitchFrom(IPotContents* old, float speed)
{
    if (isFadeSwitching() || levelDoneSwitchComplete_)
        return;
    if (old) {
        playSounds("switchfrom");
        auto* oldCell = dynamic_cast<CBaseCell*>(old);
        if (oldCell && oldCell->isFadeSwitching())
            fadePartner_ = oldCell->fadePartner_;
        else
            fadePartner_ = old->asGameCell();
    } else {
        fadePartner_ = nullptr;
    }
    fadeSpeed_ = speed;
    changeState("fadeswitch");
}

void CBaseCell::zapWithLightning(const std::string& colour)
{
    GameCellState* state = getCurrentState();
    if (state && state->canInterrupt()) {
        interruptState(colour);
        lightningZapped_ = true;
    }
    zapCondition_ = colour + "_lightningzapped";
    imageStack_->lockState(false);
    setImageCondition(zapCondition_, true);
}
