// A container that shows one of its children, chosen by index, optionally
// cross-fading from the child shown before to the next one. Only the shown
// child (and, during a fade, the incoming one) is drawn and bounded.
#pragma once

#include "engine/Container.h"

#include <string>

class Selector : public engine::Container {
public:
    Selector();
    ~Selector() override = default;

    // Shows the child at index (-1 shows none). With a fade time of 0 the
    // change is immediate; otherwise the child becomes the incoming one and the
    // fade runs over fadeTime seconds of updates: fadeIn raises the incoming
    // child over the shown one, else the shown child fades out beneath it.
    virtual void select(int index, float fadeTime, bool fadeIn);
    virtual int getSelectedIndex() const;
    // Null when no child is shown or the index is past the children.
    virtual engine::Component* getSelectedChild() const;
    virtual int getCurrentIndex() const;
    virtual int getChoiceCount() const;

    // Without a fade running, -1.
    int getIncomingIndex() const { return incoming_; }
    bool isFading() const { return fadeTime_ != 0.0f; }

    void drawContent(engine::DrawContext* context) override;
    void update(engine::UpdateContext* context) override;
    void updateBounds() override;
    std::string getClassName() const override;

protected:
    // Draws one child in its own pushed state, as a container does.
    void drawChild(engine::DrawContext* context, int index);
    void setChildAlpha(int index, float alpha);

    int selected_ = -1;
    int incoming_ = -1;
    float fadeLeft_ = 0.0f;
    float fadeTime_ = 0.0f;
    bool fadeIn_ = false;
};
