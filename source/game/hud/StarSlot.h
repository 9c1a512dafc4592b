// One star slot of the click-frenzy meter: the layout group where its star
// sits, the sitting images (normal and frenzy), and the star or acid glob in
// the air towards it. Overflow slots share one group and never keep a star.
// A small value record, copied with its counted members.
#pragma once

#include "engine/Container.h"
#include "engine/RefPtr.h"
#include "engine/Vector2.h"
#include "resources/ICoinFlip.h"
#include "resources/ThemedImage.h"

class ClickFrenzyMeter;

class StarSlot {
public:
    StarSlot(ClickFrenzyMeter* meter, engine::Container* group, bool overflow);

    // A star flies here from the screen position (replacing an earlier one).
    void launchStar(const engine::Vector2<float>& start, float scale, float distance);
    // An acid glob flies here from the screen position (replacing an earlier one).
    void launchAcid(const engine::Vector2<float>& start);
    // Lands arrivals, then lets the meter try its tooltip and close up.
    void update(float seconds);
    // Hands the star (sitting or flying) and any acid over to the target.
    void moveStarTo(StarSlot& target);
    void setFrenzyLook(bool on);
    // A star sits here at once (a star the game kept).
    void sit() { showSitting(false); }
    // Both flights dropped, the group emptied.
    void clear();
    // Lets everything go (the meter is going).
    void release();

    // A star sits in the group or is on its way.
    bool isFilled() const;
    // A star or an acid glob is on its way.
    bool isBusy() const { return starFlight || acidFlight; }
    bool isOverflow() const { return overflow; }
    engine::Container* getGroup() const { return group.get(); }
    ICoinFlip* getStarFlight() const { return starFlight.get(); }
    ICoinFlip* getAcidFlight() const { return acidFlight.get(); }
    // The group's absolute screen position.
    engine::Vector2<float> groupPosition() const;

private:
    void showSitting(bool frenzy);
    void redirectFlights();

    bool overflow = false;
    ClickFrenzyMeter* meter = nullptr;  // not counted
    RefPtr<engine::Container> group;
    RefPtr<ThemedImage> sittingImage;
    RefPtr<ThemedImage> frenzySittingImage;
    RefPtr<ICoinFlip> starFlight;
    RefPtr<ICoinFlip> acidFlight;
};
