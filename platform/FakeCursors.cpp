/*
 * Gives test cursors numbered handles and keeps what each was made from in a map keyed by that
 * number, logging most calls as text. Number 1 stands for the arrow, so made cursors start at 2.
 * destroy only marks an entry, so made() can still report a destroyed cursor.
 */
#include "platform/FakeCursors.h"

#include "platform/BuiltinImages.h"

namespace plat {

namespace {

std::uintptr_t number(CursorHandle cursor)
{
    return reinterpret_cast<std::uintptr_t>(cursor);
}

constexpr std::uintptr_t kArrow = 1;

} // namespace

CursorHandle FakeCursors::add(Made made)
{
    // Post-increment: the first cursor gets 2, the next 3, and numbers are not reused after
    // destroy.
    const std::uintptr_t id = next_++;
    cursors_[id] = std::move(made);
    return reinterpret_cast<CursorHandle>(id);
}

CursorHandle FakeCursors::load(int resourceId)
{
    calls_.push_back("load " + std::to_string(resourceId));
    const BuiltinImage* image = BuiltinImages::find(resourceId);
    // The icon's entry is in the image table but is not a cursor, so it gives null like an unknown
    // id. The call is logged either way.
    if (image == nullptr || resourceId == BuiltinImages::kIcon) {
        return nullptr;
    }
    return add(Made{resourceId, image->hotX, image->hotY, image->pixels, false});
}

CursorHandle FakeCursors::createColor(const std::uint32_t* argb, int hotX, int hotY)
{
    calls_.push_back("create " + std::to_string(hotX) + "," + std::to_string(hotY));
    if (argb == nullptr) {
        return nullptr;
    }
    // Copies exactly 32 x 32 pixels, so argb must point at 1024 values.
    return add(Made{0, hotX, hotY, std::vector<std::uint32_t>(argb, argb + kCursorSize * kCursorSize), false});
}

CursorHandle FakeCursors::arrow()
{
    return reinterpret_cast<CursorHandle>(kArrow);
}

void FakeCursors::destroy(CursorHandle cursor)
{
    // Logged even for null ("destroy 0") or an unknown handle. The arrow, number 1, has no map
    // entry and is left alone.
    calls_.push_back("destroy " + std::to_string(number(cursor)));
    auto it = cursors_.find(number(cursor));
    if (it != cursors_.end()) {
        it->second.destroyed = true;
    }
}

void FakeCursors::set(CursorHandle cursor)
{
    calls_.push_back("set " + std::to_string(number(cursor)));
    // Null is logged but keeps the current cursor, as the interface requires.
    if (cursor != nullptr) {
        current_ = cursor;
    }
}

void FakeCursors::show(bool visible)
{
    calls_.push_back(std::string("show ") + (visible ? "1" : "0"));
    visible_ = visible;
}

bool FakeCursors::capture(bool on)
{
    calls_.push_back(std::string("capture ") + (on ? "1" : "0"));
    captured_ = on;
    return true;
}

void FakeCursors::confine(bool on)
{
    calls_.push_back(std::string("confine ") + (on ? "1" : "0"));
    confined_ = on;
}

void FakeCursors::warpGlobal(Point desktop)
{
    calls_.push_back("warpGlobal " + std::to_string(desktop.x) + "," + std::to_string(desktop.y));
    global_ = desktop;
}

void FakeCursors::warpInWindow(Point game)
{
    calls_.push_back("warp " + std::to_string(game.x) + "," + std::to_string(game.y));
    inWindow_ = game;
}

const FakeCursors::Made* FakeCursors::made(CursorHandle cursor) const
{
    auto it = cursors_.find(number(cursor));
    return it != cursors_.end() ? &it->second : nullptr;
}

} // namespace plat
