/*
 * Keeps the engine's cursor stack and the cursors it shows. Table cursors are cached by id, with a
 * reverse map from handle to id; image cursors are cached by surface. A push reuses the cached
 * handle and pop only drops an entry. reloadResourceCursors swaps the table handles on the stack
 * for fresh ones and leaves image handles alone. The destructor destroys the handles found in the
 * reverse map and in the image cache.
 */
#include "dxdriver/CursorStack.h"

#include "dxdriver/CursorBitmap.h"
#include "engine/Vector2.h"
#include "platform/Cursors.h"

namespace dxdriver {

CursorStack::CursorStack(plat::Cursors* cursors)
    : cursors_(cursors)
{
}

CursorStack::~CursorStack()
{
    if (!cursors_)
        return;
    // Map keys are unique, so no handle is destroyed twice. Table handles that were dropped from
    // the cache on reload without standing on the stack are still listed here and are destroyed
    // now.
    for (const auto& [handle, id] : resourceIds_) {
        if (handle)
            cursors_->destroy(handle);
    }
    for (const auto& [surface, entry] : imageCursors_) {
        if (entry.cursor)
            cursors_->destroy(entry.cursor);
    }
}

plat::CursorHandle CursorStack::load(int resourceId)
{
    // Only the low 16 bits of the id reach the platform: 0x10005 loads the same table entry as 5,
    // though the two are cached apart.
    return cursors_ ? cursors_->load(resourceId & 0xFFFF) : nullptr;
}

bool CursorStack::pushResource(int resourceId)
{
    auto it = resourceCursors_.find(resourceId);
    if (it == resourceCursors_.end())
        it = resourceCursors_.emplace(resourceId, load(resourceId)).first;
    plat::CursorHandle handle = it->second;
    // A failed load is removed from the cache so that the next push tries again. With no platform
    // cursors, the null handle is pushed and true is returned.
    if (!handle && cursors_) {
        resourceCursors_.erase(it);
        return false;
    }
    stack_.push_back(handle);
    if (handle)
        resourceIds_[handle] = resourceId;
    return true;
}

void CursorStack::pushImage(engine::Surface* image, const engine::Color& transparent)
{
    if (!image)
        return;
    auto it = imageCursors_.find(image);
    if (it == imageCursors_.end()) {
        ImageCursor entry;
        entry.image = image;
        std::unique_ptr<CursorBitmap> bitmap = surfaceToCursorBitmap(image, transparent);
        const engine::Vector2<float>* pivot = image->getPivot();
        const int hotX = pivot ? engine::clampToInt(pivot->x) : 0;
        const int hotY = pivot ? engine::clampToInt(pivot->y) : 0;
        if (cursors_)
            entry.cursor = createCursorFromBitmap(*cursors_, bitmap.get(), keyColorRef(transparent), hotX, hotY);
        // A null cursor is cached too, so an image that gave none is not tried again. The entry's
        // reference keeps the surface alive, so its address cannot be reused as a key by another
        // surface.
        it = imageCursors_.emplace(image, std::move(entry)).first;
    }
    stack_.push_back(it->second.cursor);
}

void CursorStack::pop()
{
    if (!stack_.empty())
        stack_.pop_back();
}

void CursorStack::reloadResourceCursors()
{
    resourceCursors_.clear();
    // Old handle -> new handle of this pass: a cursor pushed more than once
    // stands on the stack more than once, and every copy gets the new handle.
    std::map<plat::CursorHandle, plat::CursorHandle> replaced;
    std::deque<plat::CursorHandle> kept;
    while (!stack_.empty()) {
        const plat::CursorHandle old = stack_.back();
        stack_.pop_back();
        // Example: stack A, B, A, where A has id 5 and B is an image cursor. The top A is
        // destroyed and reloaded as A', and B is kept. The bottom A is no longer in resourceIds_,
        // so it is found here and becomes A' too, giving A', B, A'.
        if (auto done = replaced.find(old); done != replaced.end()) {
            kept.push_front(done->second);
            continue;
        }
        auto known = old ? resourceIds_.find(old) : resourceIds_.end();
        if (known == resourceIds_.end()) {
            kept.push_front(old); // an image cursor, or nothing
            continue;
        }
        const int id = known->second;
        resourceIds_.erase(known);
        if (cursors_)
            cursors_->destroy(old);
        auto fresh = resourceCursors_.find(id);
        if (fresh == resourceCursors_.end())
            fresh = resourceCursors_.emplace(id, load(id)).first;
        if (fresh->second)
            resourceIds_[fresh->second] = id;
        replaced[old] = fresh->second;
        kept.push_front(fresh->second);
    }
    stack_ = std::move(kept);
}

} // namespace dxdriver
