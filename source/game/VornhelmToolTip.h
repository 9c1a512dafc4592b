// A tooltip: a parchment frame from its class's background set, pointing from
// one corner at a spot on the screen (or at a tooltip focus), holding the
// class's content layout. It fades in, counts its life time down and goes on
// "ok", on time-out or when dismissed; the player can switch tooltips off
// with the frame's check box. The game manager creates, shows, updates and
// drops it.
#pragma once

#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "engine/sigslot.h"
#include "source/data/VornhelmClassInstance.h"
#include "source/data/VornhelmTooltipClass.h"
#include "source/game/IVornhelmTooltip.h"
#include "source/tools/SceneObjectMixin.h"
#include "ui/GenericScreen.h"

#include <string>

class ITooltipFocus;
class VornhelmTooltipBackgroundSetClass;

class VornhelmTooltip : public engine::Object,
                        public VornhelmClassInstance<VornhelmTooltipClass>,
                        public SceneObjectMixin,
                        public IVornhelmTooltip,
                        public sigslot::HasSlots {
public:
    explicit VornhelmTooltip(VornhelmTooltipClass* tooltipClass);
    ~VornhelmTooltip() override;

    // Builds the frame and the content, places them for the anchor (the
    // focus's tooltip position when there is a focus), shows them, plays the
    // reveal sound and logs. False, doing nothing, once the tooltip is
    // closing. A missing background set or "clientareaattach" is fatal.
    bool show();
    // Counts the display time down (the end acts as "ok"); once closing, the
    // frame fades out in the layer holding the tooltip's item (the item
    // leaves it) and deletes itself, the focus forgets the tooltip, and the
    // answer is true: the owner drops the tooltip.
    bool update(float seconds);
    // The action slot of both screens: "ok" closes; a cleared "tooltipCheck"
    // switches the current player's tooltips off.
    void onButton(const std::string& action);
    // Closes from outside: the focus forgets the tooltip at once.
    void dismiss() override;
    // Adds the class's "markseen" keys to the current player's seen set,
    // saving the player's data after each.
    void markSeen();

    // The focus is not counted: it dismisses the tooltip before it goes.
    void setFocus(ITooltipFocus* focus) { focus_ = focus; }
    ITooltipFocus* getFocus() const { return focus_; }
    void setAnchor(const engine::Vector2<float>& anchor) { anchor_ = anchor; }
    const engine::Vector2<float>& getAnchor() const { return anchor_; }
    // "ul" (or anything else), "ur", "ll" or "lr"; empty: by screen quadrant.
    void setPlacement(const std::string& code) { placement_ = code; }

    bool isShown() const { return shown_; }
    bool isClosing() const { return closing_; }
    float getRemainingTime() const { return remaining_; }
    GenericScreen* getBackground() const { return background_.get(); }
    GenericScreen* getContent() const { return content_.get(); }

private:
    void forgetFocus();
    void handFrameToLayer();

    RefPtr<GenericScreen> content_;
    RefPtr<GenericScreen> background_;
    float remaining_ = 0.0f;
    bool closing_ = false;
    bool shown_ = false;
    ITooltipFocus* focus_ = nullptr;
    engine::Vector2<float> anchor_{0.0f, 0.0f};
    std::string placement_;
};

// A new screen (count 0) from the set's layout for the placement code, or
// for the anchor's quadrant of the screen when the code is empty, placed so
// that the layout's target point lies on the anchor.
GenericScreen* chooseTooltipBackground(const VornhelmTooltipBackgroundSetClass& set, const std::string& placement,
                                       const engine::Vector2<float>& anchor);
