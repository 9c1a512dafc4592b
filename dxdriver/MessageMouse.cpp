/*
 * Tracks a captured mouse by keeping the pointer at centre_. capture hides and confines the
 * platform pointer, remembers its screen position and warps it to the centre. While captured, the
 * window reports movement through setPosition and button events through buttonDown and buttonUp,
 * and processMotion turns the offset from the centre into a motionSignal delta before warping
 * back. releaseCapture puts the pointer back where capture found it. Each platform call is skipped
 * when cursors_ is null.
 */
#include "dxdriver/MessageMouse.h"

#include "platform/Cursors.h"

namespace dxdriver {

MessageMouse::MessageMouse(plat::Cursors* cursors)
    : cursors_(cursors)
{
}

MessageMouse::~MessageMouse()
{
    // Undoes any capture so the pointer is shown and freed again, then drops all signal
    // connections.
    releaseCapture();
    disconnectAll();
}

bool MessageMouse::capture()
{
    // A second capture returns early so it keeps the first saved screen position.
    if (captured_)
        return true;
    if (cursors_) {
        cursors_->show(false);
        cursors_->confine(true);
        const plat::Point saved = cursors_->globalPosition();
        savedScreenPosition_ = engine::Vector2<int>(saved.x, saved.y);
    }
    // Starting at the centre makes the first processMotion after capture report no movement.
    position_ = centre_;
    warpToCentre();
    captured_ = true;
    return true;
}

void MessageMouse::releaseCapture()
{
    if (!captured_)
        return;
    if (cursors_) {
        cursors_->warpGlobal(plat::Point{savedScreenPosition_.x, savedScreenPosition_.y});
        cursors_->confine(false);
        cursors_->show(true);
    }
    captured_ = false;
}

bool MessageMouse::isButtonDown(int index)
{
    if (index != 0 && index != 1)
        return false;
    // Answers from the platform's current state; an index other than 0 or 1, or no cursors, gives
    // false.
    return cursors_ != nullptr && cursors_->isButtonDown(index);
}

void MessageMouse::processMotion()
{
    const engine::Vector2<int> delta = position_ - centre_;
    // Example: centre (400, 300) and position (410, 297) emit (10, -3). No movement emits nothing
    // and warps nothing.
    if (delta == engine::Vector2<int>(0, 0))
        return;
    motionSignal.emit(delta);
    position_ = centre_;
    warpToCentre();
}

void MessageMouse::buttonDown(int index, const engine::Vector2<int>& position)
{
    position_ = position;
    // Movement is reported before the press, so listeners have seen the pointer reach the place of
    // the press first.
    processMotion();
    // Only buttons 0 and 1 are recorded, but every index is signalled.
    if (index == 0 || index == 1)
        buttons_[index] = 1;
    buttonDownSignal.emit(index);
}

void MessageMouse::buttonUp(int index, const engine::Vector2<int>& position)
{
    position_ = position;
    processMotion();
    if (index == 0 || index == 1)
        buttons_[index] = 0;
    buttonUpSignal.emit(index);
}

void MessageMouse::warpToCentre()
{
    if (cursors_)
        cursors_->warpInWindow(plat::Point{centre_.x, centre_.y});
}

} // namespace dxdriver
