// The picture of one side of a path segment. It keeps one record per path
// image class pushed onto it (the path's own look, an energiser's, a
// preview's, a sparkle's), shows the one of highest overlay priority, joins
// the facing endpoint of a neighbouring cell (one of the two draws the joint
// between them), shows the clash effect of a pair whose energise ranks
// disagree while the board is fully opaque, and plays each look's endpoint
// effect once.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/game/board/Direction.h"
#include "source/tools/SceneObjectMixin.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Component;
class Container;
}
class ICellPathSegment;
class IGameLevel;
class PathImageClass;
class ThemedImage;

class PathEndpointImage : public engine::Object, public SceneObjectMixin, public sigslot::HasSlots {
public:
    // The look of one pushed class for this side.
    class EndpointImage : public engine::Object {
    public:
        PathImageClass* imageClass = nullptr;     // not counted
        RefPtr<engine::Component> endpointEffect;  // handed to the scene once
        engine::Vector2<float> offset;            // the side's unit vector times 15
        RefPtr<ThemedImage> picture;
    };

    // How far the endpoint effect and the burst sit from the image, and the
    // clash effect from the image's position, along the side.
    static constexpr float kEffectOffset = 15.0f;
    static constexpr float kClashOffset = 27.0f;

    explicit PathEndpointImage(const Direction& side);
    ~PathEndpointImage() override;

    // A record of the named look, unless one exists or the look has no
    // picture for the side; then refresh. A name that is no look is the
    // data core's fatal error.
    void pushImageClass(const std::string& name);
    void popImageClass(const std::string& name);
    // Empties the picture, drops every record and the clash effect.
    void clearImages();
    // Sorts the records, updates the joint, shows the top picture and tells
    // the owner's host its image state is stale.
    void refresh();
    // Joins the facing endpoint (null: parts from the partner); both sides
    // follow.
    void link(PathEndpointImage* other);
    // The top look's "popfx" where the endpoint is.
    void burst();
    // The clash test of the pair, run every frame by the owner.
    void updateClash();
    // Shows, moves or removes the clash effect; alpha -1 takes the level's
    // board fade. Also the handler of the level's board fade.
    void updateClashEffect(IGameLevel* level, float alpha);
    // Takes every child out of the scene item.
    void removeChildren();

    void setOwner(ICellPathSegment* owner) { owner_ = owner; }
    ICellPathSegment* getOwner() const { return owner_; }
    const Direction& getSide() const { return side_; }
    PathEndpointImage* getPartner() const { return partner_; }
    bool isConnectionShown() const { return connectionShown_; }
    bool isClashing() const { return clashing_; }
    engine::Component* getClashEffect() const { return clashEffect_.get(); }
    // The records by ascending priority; the last one shows.
    const std::vector<EndpointImage*>& getRecords() const { return records_; }
    EndpointImage* getTopRecord() const { return records_.empty() ? nullptr : records_.back(); }

private:
    // Shows the joint of the class, drawn by this side when it has a
    // picture for it, else by the partner; false when neither has one.
    bool showConnection(PathImageClass* imageClass);
    void hideConnection();
    void updateConnection();
    // The top picture (or nothing) in the scene item.
    void showTopPicture();
    void markHostDirty();
    // The endpoint effect of the top record goes into the scene once.
    void handOverEndpointEffect();
    void placeClashEffect();
    void dropClashEffect(IGameLevel* level);
    void onBoardFadeChanged(IGameLevel* level, float alpha);
    // The scene's layer of that name as a container, or null.
    static engine::Container* sceneLayer(const char* name);

    Direction side_;
    PathEndpointImage* partner_ = nullptr;  // not counted
    std::vector<EndpointImage*> records_;
    std::map<std::string, RefPtr<EndpointImage>> recordsByClass_;
    bool linking_ = false;
    bool connecting_ = false;
    bool connectionShown_ = false;
    RefPtr<engine::Component> clashEffect_;
    std::string clashEffectName_;
    bool clashing_ = false;
    ICellPathSegment* owner_ = nullptr;  // not counted
    bool dying_ = false;
    IGameLevel* level_ = nullptr;        // not counted
    IGameLevel* fadeSource_ = nullptr;   // the level whose board fade is followed
};
