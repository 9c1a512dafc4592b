// One tier of the path-length meter as it plays: the rank lights lit so far,
// each an image placed where the tier's data puts it, the fill that decay
// pours in until the top light goes out, and the pulse that eases each new
// light back to its normal size.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "source/tools/SceneObjectMixin.h"

#include <vector>

namespace engine {
class Component;
}
class PathLengthMeter;
struct PathLengthMeterTier;

class PLMTierInstance : public engine::Object, public SceneObjectMixin {
public:
    // The tier element belongs to the meter's class; neither is counted.
    PLMTierInstance(const PathLengthMeterTier& tier, PathLengthMeter& meter);
    ~PLMTierInstance() override = default;

    // Lights the next rank (a rank without an image lights nothing but still
    // counts), dings, and at the last rank completes the tier; false, and
    // the tier stays full, when every rank is already lit.
    bool advanceRank();
    // For a tier that just became current: advanceRank, then the tier's
    // commenting-character event and tooltip.
    void rankUp();
    // Pours t seconds of decay in; false when no rank is lit any more.
    bool decay(float seconds);
    // Eases every lit rank image back towards scale 1.
    void pulse(float seconds);

    const PathLengthMeterTier& getTier() const { return *tier_; }
    int getRank() const { return rank_; }
    int getRankCount() const { return rankCount_; }
    float getFill() const { return fill_; }
    bool isFull() const { return rankCount_ > 0 && rank_ == rankCount_ - 1; }
    // One entry per lit rank; null for a rank without an image.
    const std::vector<RefPtr<engine::Component>>& getRankImages() const { return rankImages_; }

private:
    void loseRank();
    void clear();
    void complete();

    const PathLengthMeterTier* tier_;
    PathLengthMeter* meter_;
    std::vector<RefPtr<engine::Component>> rankImages_;
    float fill_ = 0.0f;
    int rankCount_;
    int rank_ = -1;
};
