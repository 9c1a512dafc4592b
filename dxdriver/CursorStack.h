// The engine's cursors: cursors of the built-in table by id and cursors drawn
// from surfaces, each made once and kept, and a stack of them whose top is the
// cursor the window shows. After a display change the table's cursors on the
// stack are made again (fresh handles, same order); image cursors stay.
#pragma once

#include "engine/Color.h"
#include "engine/RefPtr.h"
#include "engine/Surface.h"
#include "platform/Handles.h"

#include <cstddef>
#include <deque>
#include <map>

namespace plat {
class Cursors;
}

namespace dxdriver {

class CursorStack {
public:
    // Without cursors the stack still keeps its entries (all null).
    explicit CursorStack(plat::Cursors* cursors);
    // Destroys every cursor it made.
    ~CursorStack();
    CursorStack(const CursorStack&) = delete;
    CursorStack& operator=(const CursorStack&) = delete;

    // Pushes the table's cursor with this id, loading it on first use. False
    // (nothing pushed) when the id cannot be loaded.
    bool pushResource(int resourceId);
    // Pushes the cursor drawn from the image with the transparent colour keyed
    // out and its hot spot at the image's pivot (truncated); made once per
    // image, which is held meanwhile. A null image is ignored; an image that
    // gives no cursor pushes a null entry.
    void pushImage(engine::Surface* image, const engine::Color& transparent);
    // Removes the top entry, when there is one; nothing is destroyed.
    void pop();

    bool empty() const { return stack_.empty(); }
    std::size_t size() const { return stack_.size(); }
    // The top entry; null when empty.
    plat::CursorHandle top() const { return stack_.empty() ? nullptr : stack_.back(); }
    // Bottom first.
    const std::deque<plat::CursorHandle>& entries() const { return stack_; }

    // Makes the table's cursors on the stack again.
    void reloadResourceCursors();

private:
    struct ImageCursor {
        RefPtr<engine::Surface> image;
        plat::CursorHandle cursor = nullptr;
    };

    plat::CursorHandle load(int resourceId);

    plat::Cursors* cursors_;
    std::map<int, plat::CursorHandle> resourceCursors_;
    std::map<plat::CursorHandle, int> resourceIds_;
    std::map<engine::Surface*, ImageCursor> imageCursors_;
    std::deque<plat::CursorHandle> stack_;
};

} // namespace dxdriver
