/*
 * Runs the medusa's gaze as stages driven by update. takeTurn arms zapCountdown_. When that runs
 * out, openEyes asks the level for random victim pots, and makeTarget records each one as a
 * Target, fires two eye beams at it and makes the victim inactive. When beamCountdown_ then runs
 * out, change swaps each victim for a stone from makeStone that keeps the victim's path, or
 * returns the victim to idle. The level holds the medusa as pending while the gaze runs; breakGaze
 * undoes every stage during a click frenzy, and condemn changes the current targets at once.
 */
#include "source/game/cells/kinds/CMedusaCell.h"

#include "engine/Component.h"
#include "engine/Container.h"
#include "engine/Engine.h"
#include "engine/StringUtil.h"
#include "resources/ParticleSystem.h"
#include "source/data/CellClass.h"
#include "source/data/DataAccess.h"
#include "source/data/DataErrorSuppression.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IDynamicPathHost.h"
#include "source/game/board/IHostPot.h"
#include "source/game/board/IPathHost.h"
#include "source/game/board/IPot.h"
#include "source/game/INormalGameLevel.h"
#include "source/tools/ILayeredSceneObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Returns the game cell in a pot, or null when the pot, its contents or their cell is missing.
IGameCell* cellIn(IPot* pot)
{
    IPotContents* contents = pot ? pot->getContents() : nullptr;
    return contents ? contents->asGameCell() : nullptr;
}

// Returns a pot's world position, or the origin when the pot has no scene object.
engine::Vector2<float> worldPositionOf(IPot* pot)
{
    ILayeredSceneObject* object = pot ? pot->asLayeredSceneObject() : nullptr;
    return object ? object->getWorldPosition() : engine::Vector2<float>();
}

// Flags the beam for deletion and forgets it. An empty beam is only reset.
void dropBeam(RefPtr<engine::Component>& beam)
{
    if (beam)
        beam->setFlags(engine::Component::FLAG_DELETE_PENDING);
    beam = nullptr;
}

} // namespace

CMedusaCell::Target::~Target() = default;

// Pots are ordered by column, then row, then by the pointer itself. Two pots that report the same
// position stay distinct keys, so the set and map never merge them.
bool CMedusaCell::PotOrder::operator()(IPot* a, IPot* b) const
{
    int ac = 0, ar = 0, bc = 0, br = 0;
    a->getBoardPosition(ac, ar);
    b->getBoardPosition(bc, br);
    if (ac != bc)
        return ac < bc;
    if (ar != br)
        return ar < br;
    return a < b;
}

// Each eye's effect falls back to "eyefx" when its own attribute is absent.
CMedusaCell::CMedusaCell(CellClass* cellClass)
    : CNormalCell(cellClass),
      leftEyeFx_(cellClass->attributes.getString("lefteyefx", cellClass->attributes.getString("eyefx", ""))),
      rightEyeFx_(cellClass->attributes.getString("righteyefx", cellClass->attributes.getString("eyefx", ""))),
      destFx_(cellClass->attributes.getString("destfx", "")),
      rightEyePos_(cellClass->attributes.getVector2f("righteyepos", {0.0f, 0.0f})),
      leftEyePos_(cellClass->attributes.getVector2f("lefteyepos", {0.0f, 0.0f})),
      numToZap_(cellClass->attributes.getInt("numtozap", 1)),
      eyeBeamDelay_(cellClass->attributes.getFloat("eyebeamdelay", 0.55f)),
      beamZapDelay_(cellClass->attributes.getFloat("beamzapdelay", 0.3f)),
      fxHeight_(cellClass->attributes.getFloat("fxheight", 100.0f)),
      spawnCell_(cellClass->attributes.getString("spawncell", ""))
{
    // The zap sounds are kept as a set of names, so duplicates in the list collapse.
    splitCommaList(cellClass->attributes.getString("zapsounds", ""), zapSounds_, true);
    createDefaultPath(PathID());
    setImageCondition("abouttozap", false);
    setImageCondition("zapping", false);
}

CMedusaCell::~CMedusaCell() = default;

bool CMedusaCell::isClickFrenzy()
{
    INormalGameLevel* level = getLevel();
    return level && level->isClickFrenzy();
}

// Spawn sickness ends the turn early. In a click frenzy any gaze is broken instead of armed.
// Otherwise the eyes open after eyeBeamDelay_ seconds, 0.55 by default.
void CMedusaCell::takeTurn()
{
    if (!passSpawnSickness())
        return;
    if (isClickFrenzy()) {
        breakGaze();
        return;
    }
    zapCountdown_ = eyeBeamDelay_;
    setImageCondition("abouttozap", true);
    playSounds("medusaabouttozap");
}

void CMedusaCell::click(bool rightButton)
{
    if (!isCreatureDebugClick(rightButton)) {
        CNormalCell::click(rightButton);
        return;
    }
    // A debug click arms a near-instant gaze only when no stage is running, so it never restarts a
    // gaze midway. The next update opens the eyes.
    if (zapCountdown_ <= 0.0f && beamCountdown_ <= 0.0f)
        zapCountdown_ = 0.01f;
}

void CMedusaCell::update(float seconds)
{
    const RefPtr<CBaseCell> keep = selfReference();
    INormalGameLevel* level = getLevel();
    // The frenzy is checked every frame, so it breaks a gaze at any stage.
    if (isClickFrenzy()) {
        breakGaze();
    } else if (zapCountdown_ > 0.0f) {
        // The medusa is marked pending on every frame of the first stage, so the board waits for
        // the gaze.
        if (level)
            level->setCellPending(this, true);
        zapCountdown_ -= seconds;
        // Reaching zero opens the eyes, which sets beamCountdown_; that stage runs from the next
        // update. With the defaults, victims change about 0.85 s after the turn.
        if (zapCountdown_ <= 0.0f)
            openEyes();
    } else if (beamCountdown_ > 0.0f) {
        beamCountdown_ -= seconds;
        if (beamCountdown_ <= 0.0f) {
            // Moving the map out empties targets_ before any victim changes, so the loop walks a
            // map that nothing else alters. The pending mark is lifted even when no victim was
            // picked.
            const TargetMap targets = std::move(targets_);
            targets_.clear();
            for (const auto& [pot, target] : targets)
                change(*target);
            if (level)
                level->setCellPending(this, false);
        }
    }
    CNormalCell::update(seconds);
}

bool CMedusaCell::isVictim(IPot* pot, void* medusa)
{
    // A victim must sit in a host pot, be able to switch, be zappable by the medusa and have an
    // active path segment to hand on. A cell already of the spawncell class is refused, so stones
    // are not zapped again.
    IGameCell* cell = pot && pot->asHostPot() ? cellIn(pot) : nullptr;
    if (!cell || !cell->canSwitch() || !cell->canBeZappedByMedusa())
        return false;
    IPathHost* host = cell->asPathHost();
    if (!host || !host->getActiveSegment())
        return false;
    // medusa is the pointer that openEyes passes in.
    return cell->getCellClass()->name != static_cast<CMedusaCell*>(medusa)->spawnCell_;
}

void CMedusaCell::openEyes()
{
    // With no level, or numToZap_ at zero or below, nothing is picked, but the beam stage still
    // runs its delay.
    std::vector<IPot*> picked;
    if (INormalGameLevel* level = getLevel())
        if (numToZap_ > 0)
            level->pickRandomPots(numToZap_, picked, &CMedusaCell::isVictim, this);
    // Targets are made in board order.
    std::set<IPot*, PotOrder> ordered(picked.begin(), picked.end());
    // A pot picked twice appears once in the set, so it gets one target.
    for (IPot* pot : ordered)
        makeTarget(pot);
    // The beam stage starts even when no target was made.
    beamCountdown_ = beamZapDelay_;
    ::playSounds(zapSounds_);
}

void CMedusaCell::makeTarget(IPot* pot)
{
    IGameCell* victim = cellIn(pot);
    // A frenzy or an emptied pot makes no target, so that pot is never changed.
    if (isClickFrenzy() || !victim)
        return;
    playSounds("medusazap");
    setImageCondition("zapping", true);
    setImageCondition("abouttozap", false);
    RefPtr<Target> target = new Target;
    target->pot = pot;
    // The victim's path is copied now, while it is still active, for the stone to take over.
    IPathHost* host = victim->asPathHost();
    if (ICellPathSegment* segment = host ? host->getActiveSegment() : nullptr)
        target->pathID = segment->getPathID();
    // The right beam is made first, then the left. Either can stay empty when its effect name is
    // empty or the effect does not spawn.
    makeBeam(*target, false);
    makeBeam(*target, true);
    if (IVornhelmApp* app = getVornhelmApp())
        app->spawnEffectAt(destFx_, worldPositionOf(pot));
    victim->setImageCondition("beingzapped", true);
    victim->playSounds("medusazapped");
    // The victim stays inactive until change or breakGaze makes it idle again or replaces it.
    victim->becomeInactive();
    targets_[pot] = target;
}

void CMedusaCell::makeBeam(Target& target, bool leftEye)
{
    IVornhelmApp* app = getVornhelmApp();
    const std::string& name = leftEye ? leftEyeFx_ : rightEyeFx_;
    // No beam is made during a frenzy, without the app, or when this eye has no effect name; the
    // Target's beam then stays empty.
    if (isClickFrenzy() || !app || name.empty())
        return;
    engine::Container* layer = sceneLayer("underfx");
    RefPtr<engine::Component>& beam = leftEye ? target.leftBeam : target.rightBeam;
    beam = app->spawnEffect(name, layer);
    if (!beam)
        return;
    // The beam is anchored at the victim and turned toward the eye. n points from the victim to
    // the eye, and acos(-n.y), clamped against rounding, is its angle from (0, -1), with n.x
    // choosing the sign. An eye lying along (0, -1) from the victim gives 0, and one along (1, 0)
    // gives a quarter turn.
    const engine::Vector2<float> eye = getWorldPosition() + (leftEye ? leftEyePos_ : rightEyePos_);
    const engine::Vector2<float> victim = worldPositionOf(target.pot);
    const engine::Vector2<float> reach = eye - victim;
    const float distance = std::sqrt(reach.x * reach.x + reach.y * reach.y);
    const engine::Vector2<float> n = engine::getNormalized(reach);
    const float angle = std::acos(std::clamp(-n.y, -1.0f, 1.0f));
    beam->setRotation(n.x < 0.0f ? -angle : angle);
    // The height stretches by distance over fxHeight_ and the width by half as much: at 250 px
    // with fxHeight_ 100 the scale is 1.75 by 2.5. A non-positive fxHeight_ leaves the scale at 1.
    const float stretch = fxHeight_ > 0.0f ? distance / fxHeight_ : 1.0f;
    beam->setScale(1.0f + (stretch - 1.0f) / 2.0f, stretch);
    engine::Container* parent = beam->getParent();
    // The victim's world position is converted into the parent's space, or used as is when there
    // is no parent.
    beam->setPosition(parent ? victim - parent->getWorldPosition() : victim);
}

IGameCell* CMedusaCell::makeStone(const PathID& path)
{
    INormalGameLevel* level = getLevel();
    IGameCell* made = nullptr;
    // The class is looked up first, with data errors suppressed, so a missing class is never
    // spawned and only the warning below reports it.
    if (!spawnCell_.empty() && level) {
        // A class that is missing or makes no cell is reported below, once.
        DataErrorSuppression quiet;
        if (findDataItemAs<CellClass>(spawnCell_))
            made = level->spawnLimitedCell(spawnCell_, "normal", "default", false);
    }
    IPathHost* host = made ? made->asPathHost() : nullptr;
    IDynamicPathHost* dynamic = host ? host->asDynamicPathHost() : nullptr;
    // Only a cell that takes a dynamic path is accepted, and it gets the victim's path before it
    // goes into the pot.
    if (dynamic) {
        dynamic->setNormalPath(path);
        return made;
    }
    if (made) {
        // Made, but it cannot take the victim's path: it never joins the board.
        const RefPtr<IGameCell> discard = made;
        level->onCellGoingAway(made);
    }
    // The warning is logged once per medusa, and every later failure just returns null.
    if (!stoneWarned_ && level) {
        if (engine::Engine* engine = engine::getEngine())
            engine->log("WARNING: medusa \"%s\": its \"spawncell\" \"%s\" makes no cell that takes a path; "
                        "its victims stay as they are\n",
                        dataClass->name.c_str(), spawnCell_.c_str());
        stoneWarned_ = true;
    }
    return nullptr;
}

void CMedusaCell::change(Target& target)
{
    IGameCell* victim = cellIn(target.pot);
    if (!victim)
        return;
    // Keeps the victim referenced while its pot switches it out.
    const RefPtr<IGameCell> keepVictim = victim;
    // If the victim can no longer be zapped, a frenzy is on, or no stone is made, the victim stays
    // in place, made idle and without its zapped look.
    if (victim->canBeZappedByMedusa() && !isClickFrenzy()) {
        setImageCondition("zapping", false);
        IGameCell* stone = makeStone(target.pathID);
        const RefPtr<IGameCell> keepStone = stone;
        IHostPot* pot = target.pot->asHostPot();
        if (stone && pot) {
            // The stone replaces the victim in its pot, and the restore below is skipped.
            pot->switchContents(stone->asPotContents(), 1.0f);
            return;
        }
    }
    victim->setImageCondition("beingzapped", false);
    victim->becomeIdle();
}

void CMedusaCell::breakGaze()
{
    // This is read before the reset, so the pending mark is lifted only for a gaze that was
    // running.
    const bool busy = zapCountdown_ > 0.0f || beamCountdown_ > 0.0f;
    setImageCondition("zapping", false);
    setImageCondition("abouttozap", false);
    zapCountdown_ = 0.0f;
    beamCountdown_ = 0.0f;
    // targets_ is emptied before any victim is touched. Each victim still in its pot is made idle,
    // and both beams of every target are flagged for deletion.
    const TargetMap targets = std::move(targets_);
    targets_.clear();
    for (const auto& [pot, target] : targets) {
        if (IGameCell* victim = cellIn(pot)) {
            victim->setImageCondition("beingzapped", false);
            victim->becomeIdle();
        }
        dropBeam(target->leftBeam);
        dropBeam(target->rightBeam);
    }
    // A broken gaze no longer holds the board busy.
    if (busy)
        if (INormalGameLevel* level = getLevel())
            level->setCellPending(this, false);
}

void CMedusaCell::condemn()
{
    // Keeps the medusa referenced while it changes its victims and is condemned.
    const RefPtr<CBaseCell> keep = selfReference();
    const TargetMap targets = std::move(targets_);
    targets_.clear();
    // Pending victims change now instead of waiting out the beam delay. change still hands a
    // victim back if a frenzy is on or it can no longer be zapped.
    for (const auto& [pot, target] : targets)
        change(*target);
    setPathsEnabled(false);
    CNormalCell::condemn();
}
