// One thingy of a bonus level: an image or animation with effects that
// follows its motion path over its lifetime (growing or shrinking and
// spinning), or flies on a parabola into the pot as a collectable. A click
// marks it; on its next update a marked thingy replaces itself by the
// definition named by its "changetoonclick". Made and updated by its
// BonusLevelThingySequence.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "resources/CoinFlip.h"
#include "resources/Path.h"
#include "source/tools/SceneObjectMixin.h"

#include <cstdint>

namespace engine {
class Component;
}
class BonusLevelThingyClass;
class BonusLevelThingySequence;

class BonusLevelThingy : public sigslot::HasSlots, public engine::Object, public SceneObjectMixin {
public:
    // A thingy's lifetime when its own and the player's bonus add up to
    // nothing.
    static constexpr float kFallbackLifetime = 3.0f;

    BonusLevelThingy(BonusLevelThingyClass* definition, BonusLevelThingySequence* sequence, Path* path);
    ~BonusLevelThingy() override;
    BonusLevelThingy(const BonusLevelThingy&) = delete;
    BonusLevelThingy& operator=(const BonusLevelThingy&) = delete;

    // Ages the thingy, moves it along its path or flight and changes it when
    // it was clicked; true once it is finished.
    bool update(float dt);
    // Marks the thingy clicked when the point hits it; true when it may be
    // the main hit of the click (it can be taken and is not nasty).
    bool hitTest(const engine::Vector2<float>& point);
    // Starts at the component's place plus the random start offset (the path
    // begins there). Positions are kept in the sequence's item.
    void placeAtStart(engine::Component* start);
    // Flies on a parabola into the pot component ((0, 0) without one).
    void startFlight(engine::Component* pot);
    // The flight reached the pot: the pot's effect, the clicked count moves.
    void onLanded(int value);

    BonusLevelThingyClass* getDefinition() const { return definition_; }
    Path* getPath() const { return path_.get(); }
    CoinFlip* getFlight() const { return flight_.get(); }
    float getAge() const { return age_; }
    float getLifetime() const { return lifetime_; }
    float getSpinSpeed() const { return spinSpeed_; }
    const engine::Vector2<float>& getStartPosition() const { return startPosition_; }
    bool isClicked() const { return clicked_; }
    bool isFinished() const { return finished_; }
    bool isSecondary() const { return secondary_; }
    void setSecondary(bool secondary) { secondary_ = secondary; }
    int getOtherHits() const { return otherHits_; }
    void setOtherHits(int hits) { otherHits_ = hits; }
    // The thingy's place in identity order (nextIdentityTag at construction):
    // unlike its address, never shared with a thingy made before or after.
    uint64_t getIdentityTag() const { return identityTag_; }

private:
    void setComponentScale(float progress);
    // The component's place in the sequence's item, where thingies move
    // ((0, 0) for none).
    engine::Vector2<float> inSequence(engine::Component* component) const;

    BonusLevelThingyClass* definition_;    // not counted
    BonusLevelThingySequence* sequence_;   // not counted
    float age_ = 0.0f;
    RefPtr<Path> path_;
    float spinSpeed_ = 0.0f;
    engine::Vector2<float> startPosition_{0.0f, 0.0f};
    RefPtr<CoinFlip> flight_;
    bool finished_ = false;
    bool clicked_ = false;
    float tooltipCountdown_ = 0.0f;
    float lifetime_ = 0.0f;
    bool secondary_ = false;
    int otherHits_ = 0;
    const uint64_t identityTag_;
};
