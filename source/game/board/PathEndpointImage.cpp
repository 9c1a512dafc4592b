/*
 * Draws one end of a cell's path segment on one side: a stack of endpoint pictures, one per pushed
 * path image class, of which only the top one shows. Two facing endpoints are linked as partners;
 * when their classes are compatible one side draws a single joint and both hide their own
 * pictures. Every change to the records or the link goes through refresh, which re-sorts, redoes
 * the joint and marks the owning host's image dirty. updateClash compares the two owning segments'
 * energize ranks, tells both cells, and keeps a clash effect on the underfx layer while the board
 * is fully faded in.
 */
#include "source/game/board/PathEndpointImage.h"

#include "engine/Container.h"
#include "engine/Random.h"
#include "resources/ParticleSystem.h"
#include "resources/ThemedImage.h"
#include "source/data/DataAccess.h"
#include "source/data/PathImageClass.h"
#include "source/game/IVornhelmApp.h"
#include "source/game/IVornhelmGameMgr.h"
#include "source/game/board/CBasePath.h"
#include "source/game/board/ICellPathSegment.h"
#include "source/game/board/IGameCell.h"
#include "source/game/board/IPathHost.h"
#include "source/game/IGameLevel.h"
#include "source/tools/VornhelmScene.h"

#include <algorithm>

PathEndpointImage::PathEndpointImage(const Direction& side) : side_(side) {}

PathEndpointImage::~PathEndpointImage()
{
    dying_ = true;
    PathEndpointImage* partner = partner_;
    // partner_ is cleared first so the partner's link(nullptr), calling back into this object,
    // returns at once.
    partner_ = nullptr;
    // The connection to the level's fade goes with the object's slots.
    dropClashEffect(nullptr);
    if (partner) {
        const bool wasDying = partner->dying_;
        // The partner is marked dying for the unlink only, so its host is not marked dirty.
        partner->dying_ = true;
        partner->link(nullptr);
        partner->dying_ = wasDying;
    }
}

engine::Container* PathEndpointImage::sceneLayer(const char* name)
{
    IVornhelmApp* app = getVornhelmApp();
    VornhelmScene* scene = app ? app->getScene() : nullptr;
    return scene ? dynamic_cast<engine::Container*>(scene->getLayer(name)) : nullptr;
}

void PathEndpointImage::removeChildren()
{
    if (auto* item = dynamic_cast<engine::Container*>(getSceneItem()))
        item->removeAllChildren();
}

void PathEndpointImage::markHostDirty()
{
    IPathHost* host = owner_ ? owner_->getHost() : nullptr;
    if (host)
        host->markImageDirty();
}

// --- records -------------------------------------------------------------------------------------

void PathEndpointImage::pushImageClass(const std::string& name)
{
    // A name already pushed only refreshes; a class that cannot be found or gives no picture for
    // this side stores nothing.
    if (!recordsByClass_.count(name)) {
        PathImageClass* imageClass = findDataItemAs<PathImageClass>(name);
        RefPtr<ThemedImage> picture = imageClass ? imageClass->createEndpointImage(side_.side()) : nullptr;
        if (picture) {
            RefPtr<EndpointImage> record = new EndpointImage;
            record->imageClass = imageClass;
            record->endpointEffect = imageClass->getEndpointFx(side_.side());
            record->offset = side_.toUnitVector() * kEffectOffset;
            record->picture = picture;
            recordsByClass_[name] = record;
            records_.push_back(record.get());
        }
    }
    refresh();
}

void PathEndpointImage::popImageClass(const std::string& name)
{
    const auto it = recordsByClass_.find(name);
    if (it != recordsByClass_.end()) {
        // The list entry goes first because its pointer is read through the iterator that the map
        // erase invalidates.
        records_.erase(std::remove(records_.begin(), records_.end(), it->second.get()), records_.end());
        recordsByClass_.erase(it);
    }
    refresh();
}

// This neither refreshes nor marks the host dirty, and the partner link stays.
void PathEndpointImage::clearImages()
{
    removeChildren();
    records_.clear();
    recordsByClass_.clear();
    dropClashEffect(nullptr);
}

void PathEndpointImage::refresh()
{
    // Ascending overlayPriority, with ties keeping push order.
    std::stable_sort(records_.begin(), records_.end(), [](const EndpointImage* a, const EndpointImage* b) {
        return a->imageClass->overlayPriority < b->imageClass->overlayPriority;
    });
    updateConnection();
    if (!connectionShown_)
        showTopPicture();
    if (!dying_)
        markHostDirty();
}

void PathEndpointImage::showTopPicture()
{
    removeChildren();
    EndpointImage* top = getTopRecord();
    auto* item = dynamic_cast<engine::Container*>(getSceneItem());
    if (top && top->picture && item)
        item->addChild(top->picture.get());
}

// --- the joint -----------------------------------------------------------------------------------

void PathEndpointImage::link(PathEndpointImage* other)
{
    // Both checks end the mutual recursion between partners; linking_ covers the call back while
    // this side unlinks its old partner.
    if (other == partner_ || linking_)
        return;
    linking_ = true;
    if (!dying_)
        markHostDirty();
    if (partner_)
        partner_->link(nullptr);
    partner_ = other;
    // Example: a->link(b) sets a's partner, then b->link(a) sets b's; b's call back into a returns
    // at once because a's partner is already b.
    if (other)
        other->link(this);
    refresh();
    linking_ = false;
}

void PathEndpointImage::updateConnection()
{
    if (!partner_) {
        if (connectionShown_)
            hideConnection();
        return;
    }
    // Pairs are tried from this side's highest-priority record first; the first compatible pair
    // decides, using this side's class.
    for (auto mine = records_.rbegin(); mine != records_.rend(); ++mine)
        for (auto theirs = partner_->records_.rbegin(); theirs != partner_->records_.rend(); ++theirs)
            if ((*theirs)->imageClass->isCompatibleWith((*mine)->imageClass)) {
                if (!showConnection((*mine)->imageClass))
                    hideConnection();
                return;
            }
    hideConnection();
}

bool PathEndpointImage::showConnection(PathImageClass* imageClass)
{
    // connecting_ ends the hand-off: if the partner also lacks a joint image, its call back here
    // returns false.
    if (connecting_)
        return false;
    connecting_ = true;
    bool drawn = false;
    RefPtr<ThemedImage> joint = imageClass->createConnectionImage(side_.side());
    if (joint) {
        if (partner_) {
            // Only one side draws the joint; the partner is emptied and flagged so it does not
            // draw its picture.
            partner_->removeChildren();
            partner_->connectionShown_ = true;
        }
        removeChildren();
        if (auto* item = dynamic_cast<engine::Container*>(getSceneItem()))
            item->addChild(joint.get());
        connectionShown_ = true;
        drawn = true;
    } else if (partner_) {
        drawn = partner_->showConnection(imageClass);
    }
    connecting_ = false;
    return drawn;
}

void PathEndpointImage::hideConnection()
{
    if (!connectionShown_)
        return;
    // The flag is cleared before calling the partner, so the partner's call back stops at the
    // check above.
    connectionShown_ = false;
    if (partner_)
        partner_->hideConnection();
    showTopPicture();
}

// --- effects -------------------------------------------------------------------------------------

void PathEndpointImage::burst()
{
    EndpointImage* top = getTopRecord();
    IVornhelmApp* app = getVornhelmApp();
    if (!top || !app || top->imageClass->popFx.empty())
        return;
    app->spawnEffectAt(top->imageClass->popFx, top->offset + getSceneItem()->getPositionIn(nullptr));
}

void PathEndpointImage::handOverEndpointEffect()
{
    EndpointImage* top = getTopRecord();
    if (!top || !top->endpointEffect)
        return;
    // The effect is taken out of the record first, so each record's effect is handed over at most
    // once, even when it cannot be placed.
    RefPtr<engine::Component> effect = std::move(top->endpointEffect);
    if (!top->picture || !top->picture->getParent())
        return;
    engine::Container* fx = sceneLayer("fx");
    if (!fx)
        return;
    effect->setFlags(engine::Component::FLAG_DELETE_WHEN_FINISHED);
    effect->start();
    fx->addChild(effect.get());
    effect->setPosition(top->offset + top->picture->getPositionIn(nullptr));
}

void PathEndpointImage::updateClash()
{
    if (!level_) {
        IVornhelmGameMgr* manager = getVornhelmGameMgr();
        level_ = manager ? manager->currentLevel() : nullptr;
        if (!level_)
            return;
    }
    handOverEndpointEffect();
    const bool was = clashing_;
    if (partner_ && owner_ && partner_->owner_) {
        ICellPathSegment* theirs = partner_->owner_;
        // Both sides are judged by this side's rank: the pair clashes if either segment clashes
        // with it.
        const int rank = owner_->getEnergizeRank();
        const bool clash = owner_->clashesWithRank(rank) || theirs->clashesWithRank(rank);
        clashing_ = clash;
        partner_->clashing_ = clash;
        if (clash != was) {
            // Ranks 2 and 5 give this cell (true, true) and the partner's cell (true, false);
            // equal ranks give low to the partner.
            const bool lower = rank < theirs->getEnergizeRank();
            if (IGameCell* cell = CBasePath::hostCellOf(owner_))
                cell->setClashing(clash, lower);
            if (IGameCell* cell = CBasePath::hostCellOf(theirs))
                cell->setClashing(clash, !lower);
        }
    } else {
        clashing_ = false;
        if (was)
            if (IGameCell* cell = CBasePath::hostCellOf(owner_))
                cell->setClashing(false, false);
    }
    // -1 makes updateClashEffect read the level's board fade.
    updateClashEffect(level_, -1.0f);
}

void PathEndpointImage::updateClashEffect(IGameLevel* level, float alpha)
{
    EndpointImage* top = getTopRecord();
    PathImageClass* look = top ? top->imageClass : nullptr;
    if (clashing_ && look && level && alpha == -1.0f)
        alpha = level->getBoardFade();
    // The effect shows only while clashing, with a top class, a level, a partner and a board faded
    // in to at least 1; otherwise it is removed.
    if (!(clashing_ && look && level && alpha >= 1.0f && partner_)) {
        dropClashEffect(level);
        return;
    }
    engine::Container* under = sceneLayer("underfx");
    const std::string& name = look->clashFx;
    if (name == clashEffectName_ && clashEffect_) {
        if (under && clashEffect_->getParent() != under)
            under->addChild(clashEffect_.get());
        placeClashEffect();
        return;
    }
    clashEffectName_ = name;
    // An image class without a clash effect turns the clash flag off.
    if (name.empty()) {
        clashing_ = false;
        return;
    }
    if (clashEffect_ && clashEffect_->getParent())
        clashEffect_->getParent()->removeChild(clashEffect_.get());
    clashEffect_ = nullptr;
    if (fadeSource_)
        fadeSource_->boardFadeChanged.disconnect(this);
    level->boardFadeChanged.connect(this, &PathEndpointImage::onBoardFadeChanged);
    fadeSource_ = level;
    IVornhelmApp* app = getVornhelmApp();
    clashEffect_ = app && under ? app->spawnEffect(name, under) : nullptr;
    if (clashEffect_)
        clashEffect_->advance(engine::randomFloat(0.5f, 1.0f));
    placeClashEffect();
}

void PathEndpointImage::placeClashEffect()
{
    if (clashEffect_)
        clashEffect_->setPosition(getWorldPosition() + side_.toUnitVector() * kClashOffset);
}

void PathEndpointImage::dropClashEffect(IGameLevel* level)
{
    if (clashEffect_) {
        // The fade signal is dropped only for the level that connected it; a null level leaves it
        // connected.
        if (level && level == fadeSource_) {
            level->boardFadeChanged.disconnect(this);
            fadeSource_ = nullptr;
        }
        clashEffect_->setFlags(engine::Component::FLAG_DELETE_PENDING);
        if (clashEffect_->getParent())
            clashEffect_->getParent()->removeChild(clashEffect_.get());
        clashEffect_ = nullptr;
    }
    clashEffectName_.clear();
}

void PathEndpointImage::onBoardFadeChanged(IGameLevel* level, float alpha)
{
    updateClashEffect(level, alpha);
}
