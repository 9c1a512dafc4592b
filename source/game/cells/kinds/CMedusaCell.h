// The medusa: a creature cell that turns other cells to stone. Each of its
// turns arms a gaze; when the gaze delay has passed it picks random cells,
// shoots a beam from each eye at each of them, and when the beams have
// lasted their time every picked cell gives way to a cell of its
// "spawncell" class that keeps the victim's path. A click frenzy breaks the
// gaze; condemning the medusa completes it at once.
#pragma once

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "source/game/board/PathID.h"
#include "source/game/cells/kinds/CNormalCell.h"

#include <map>
#include <set>
#include <string>

namespace engine {
class Component;
}
class IPot;

class CMedusaCell : public CNormalCell {
public:
    // One picked cell: the two beams aimed at it, the path it had when it was
    // picked and its pot.
    class Target : public engine::Object {
    public:
        ~Target() override;
        RefPtr<engine::Component> leftBeam;
        RefPtr<engine::Component> rightBeam;
        PathID pathID;
        IPot* pot = nullptr;  // the board's, not counted
    };
    // Pots in board order (column, then row), so a gaze changes its victims
    // in the same order every run.
    struct PotOrder {
        bool operator()(IPot* a, IPot* b) const;
    };
    using TargetMap = std::map<IPot*, RefPtr<Target>, PotOrder>;

    explicit CMedusaCell(CellClass* cellClass);
    ~CMedusaCell() override;

    void takeTurn() override;
    void endSpawnSickness() override { clearSpawnSickness(); }
    void update(float seconds) override;
    bool isFixed() override { return false; }
    void condemn() override;
    void click(bool rightButton) override;
    bool canSwitch() override { return false; }
    IDynamicPathHost* asDynamicPathHost() override { return nullptr; }

    float getZapCountdown() const { return zapCountdown_; }
    float getBeamCountdown() const { return beamCountdown_; }
    const TargetMap& getTargets() const { return targets_; }

private:
    static bool isVictim(IPot* pot, void* medusa);
    bool isClickFrenzy();
    void openEyes();
    void makeTarget(IPot* pot);
    void makeBeam(Target& target, bool leftEye);
    // Turns the target's cell to stone, or gives it back when it can no
    // longer be zapped (or the stone cell cannot be made).
    void change(Target& target);
    // The stone cell that takes a victim's place, with the path; null (and
    // one warning in the medusa's life) when the class makes none that
    // takes a path.
    IGameCell* makeStone(const PathID& path);
    void breakGaze();

    std::string leftEyeFx_;
    std::string rightEyeFx_;
    std::string destFx_;
    engine::Vector2<float> rightEyePos_;
    engine::Vector2<float> leftEyePos_;
    int numToZap_;
    std::set<std::string> zapSounds_;
    float eyeBeamDelay_;
    float beamZapDelay_;
    float fxHeight_;
    std::string spawnCell_;
    float zapCountdown_ = 0.0f;
    TargetMap targets_;
    float beamCountdown_ = 0.0f;
    bool stoneWarned_ = false;
};
