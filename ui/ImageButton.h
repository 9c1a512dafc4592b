// A button that shows one of three images for its states (up, over, pressed),
// kept in a selector. Missing over and pressed images are brightened copies
// of the up image.
#pragma once

#include "ui/ButtonBase.h"
#include "ui/Selector.h"

class ImageButton : public ButtonBase {
public:
    ImageButton();
    ~ImageButton() override = default;

    std::string getClassName() const override;
    void refreshLook() override;
    // At 0 or below fades the over image in over 0.2 s, at 1 or above fades
    // back to the up image; levels between change nothing.
    void setPulseLook(float level) override;
    void endPulseLook() override;

    // False (and nothing changed) without an up surface.
    virtual bool setImages(engine::Surface* up, engine::Surface* over, engine::Surface* active);

    // Null before setImages.
    Selector* getSelector() const { return selector_.get(); }

private:
    RefPtr<Selector> selector_;  // a child
};
