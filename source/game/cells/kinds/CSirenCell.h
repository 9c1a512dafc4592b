// The siren: a creature that sings on its turns. While it sings it plays its
// song, shows "singing" and is one of the path-length meter's singers, which
// drain the meter faster. Each turn restarts the song; a song ends by its
// timer, a click frenzy, the cell's reward, the level's end or the cell's
// destruction.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/cells/kinds/CNormalCell.h"

#include <string>

namespace simplesound {
class SoundHandle;
}

class CSirenCell : public CNormalCell {
public:
    explicit CSirenCell(CellClass* cellClass);
    ~CSirenCell() override;

    void takeTurn() override;
    void endSpawnSickness() override { clearSpawnSickness(); }
    void update(float seconds) override;
    void click(bool rightButton) override;
    bool canSwitch() override { return false; }

    bool isSinging() const { return songTimer_ > 0.0f; }
    float getSongTimer() const { return songTimer_; }

private:
    // Not in its reward, no click frenzy, no spawn sickness left and the
    // level still on.
    bool canSing();
    void stopSinging();

    float songTimer_ = 0.0f;
    float songTime_;
    std::string songSound_;
    RefPtr<simplesound::SoundHandle> songHandle_;
};
