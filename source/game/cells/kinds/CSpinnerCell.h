// The spinner: a cell that turns by itself, side after side, until the player
// clicks it. A click stops it after the click's own turn and pauses it; in the
// last seconds of the pause it shakes, harder and harder, to a countdown
// sound, then spins again. Once it awaits its reward it stops for good; it
// holds still while falling, during a click frenzy, after it advanced the
// path-length meter and once the level's play has ended.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/cells/kinds/CNormalCell.h"

namespace simplesound {
class SoundHandle;
}

class CSpinnerCell : public CNormalCell {
public:
    explicit CSpinnerCell(CellClass* cellClass);
    ~CSpinnerCell() override;

    void onClick(bool rightButton) override;
    void update(float seconds) override;
    bool isSettled(int depth) override;
    bool canSwitch() override { return false; }

    bool isStopped() const { return stopped_; }
    bool isShaking() const { return shaking_; }
    bool isSpinningShown() const { return spinningShown_; }
    float getPauseTimer() const { return pauseTimer_; }

private:
    // The pause's countdown, the shake and the start of a spin; false when
    // the cell stands still for good or is previewing (then nothing shakes).
    void runPause(float seconds, bool wasShaking);
    // The layers under and over the path go to the offset; the path stays.
    void placeShakenLayers(const engine::Vector2<float>& offset);
    void stopCountdown();

    bool stopped_ = false;
    float clickPauseTime_;
    float pauseTimer_ = 0.0f;
    float autoRotateSpeed_;
    float shakeTime_;
    float shakeMagnitude_;
    bool spinningShown_ = false;
    bool shaking_ = false;
    RefPtr<simplesound::SoundHandle> countdownSound_;
};
