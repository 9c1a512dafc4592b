// A slide-show visual of the commenting character: its pictures shown in
// turn, each for the visual's frame time, as often as its repeat count says.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/hud/MidasDudeVisual.h"

#include <cstddef>
#include <map>
#include <string>

class ThemedImage;

class MidasDudeVisualSlideShow : public MidasDudeVisual {
public:
    explicit MidasDudeVisualSlideShow(const MidasDudeVisualClass* definition);
    ~MidasDudeVisualSlideShow() override;

    void stop() override;
    // Back to the first picture, one play less.
    void restart() override;
    // Moves on to the next picture when its time is over; after the last,
    // done (plays over) or a new play.
    void update(float dt) override;

    // The picture shown, or null.
    ThemedImage* getPicture() const { return picture_.get(); }
    float getPlaysLeft() const { return playsLeft_; }

private:
    std::size_t cursor_ = 0;
    float pictureCountdown_ = 0.0f;
    RefPtr<ThemedImage> picture_;
    std::map<std::string, RefPtr<ThemedImage>> pictures_;
    float playsLeft_;
};
