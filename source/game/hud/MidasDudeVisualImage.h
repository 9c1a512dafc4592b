// A still visual of the commenting character: a themed image, or one frame of
// an animation's data, shown for the visual's lifetime.
#pragma once

#include "engine/RefPtr.h"
#include "source/game/hud/MidasDudeVisual.h"

namespace engine {
class Image;
}

class MidasDudeVisualImage : public MidasDudeVisual {
public:
    explicit MidasDudeVisualImage(const MidasDudeVisualClass* definition);
    ~MidasDudeVisualImage() override;

    // Makes the image on first use (when the group and a resource exist),
    // adds it to the group and shows it.
    void start() override;
    void stop() override;
    // Counts the lifetime down; past it, done is sent every update.
    void update(float dt) override;

    // The image made on the first start, or null.
    engine::Image* getImage() const { return image_.get(); }

private:
    RefPtr<engine::Image> image_;
};
