/*
 * Gives a component an ordered list of children and runs the update, bounds, hit-test, draw, dump
 * and census passes over them. Each child is held by one reference that comes from its parent
 * link. Adding or removing a child raises the bounds-dirty and children-changed bits up the chain,
 * and clearDirty rebuilds the subtree word from the own word and the children. List order matters:
 * children are drawn and updated first to last, and hit-tested last to first, so the last child is
 * the topmost. The update pass tolerates children that move, remove or delete themselves while it
 * runs.
 */
#include "engine/Container.h"

#include "engine/ComponentStats.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/RefPtr.h"
#include "engine/UpdateContext.h"

#include <algorithm>
#include <utility>

namespace engine {

Container::Container() = default;

Container::Container(const std::string& name)
{
    name_ = name;
}

Container::~Container()
{
    // Modifiers are released before the children are detached.
    clearModifiers();
    removeAllChildren();
}

void Container::removeChild(Component* child)
{
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end())
        eraseChildAt(static_cast<std::size_t>(it - children_.begin()));
}

void Container::onChildAdded(Component*) {}
void Container::onChildRemoved(Component*) {}

void Container::setLocalBounds(const Rect<float>& bounds)
{
    setLocalBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

void Container::setLocalBounds(float left, float top, float right, float bottom)
{
    const Rect<float> bounds(left, top, right, bottom);
    if (bounds == localBounds_)
        return;
    localBounds_ = bounds;
    addSubtreeFlags(FLAG_BOUNDS_DIRTY);
}

const Rect<float>& Container::getLocalBounds() const
{
    return localBounds_;
}

void Container::addChild(Component* child)
{
    if (!child)
        return;
    // Held so that removing the child from its old parent, which drops that link's reference,
    // cannot destroy it halfway.
    RefPtr<Component> hold(child);
    if (child->parent_ == this)
        return;
    if (child->parent_)
        child->parent_->removeChild(child);
    // A child that is listed here without a parent link pointing back is not listed twice.
    if (containsChild(child))
        return;
    children_.push_back(child);
    child->setParent(this);
    // The child's subtree bits go up the chain together with the dirty bits, so ancestors learn of
    // any update or visibility needs of the new subtree.
    addSubtreeFlags(child->subtreeFlags_ | FLAG_BOUNDS_DIRTY | FLAG_CHILDREN_CHANGED);
    onChildAdded(child);
}

bool Container::containsChild(Component* child) const
{
    return std::find(children_.begin(), children_.end(), child) != children_.end();
}

std::size_t Container::eraseChildAt(std::size_t position)
{
    if (position >= children_.size())
        return position;
    // Held until onChildRemoved returns: the parent link may have been the
    // child's last reference.
    RefPtr<Component> child(children_[position]);
    child->clearParent(this);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(position));
    // Every bit that is not in the own word is rebuilt from the remaining children, so the bits of
    // the removed subtree drop out of this word and of the ancestors.
    clearDirty(~ownFlags_);
    addSubtreeFlags(FLAG_BOUNDS_DIRTY | FLAG_CHILDREN_CHANGED);
    onChildRemoved(child.get());
    return position;
}

void Container::removeAllChildren()
{
    // The dirty bits are raised before the list is emptied; the clearDirty at the end keeps them
    // because they are subtree-only bits.
    addSubtreeFlags(FLAG_BOUNDS_DIRTY | FLAG_CHILDREN_CHANGED);
    // The vector is emptied first, so that a handler that adds or removes
    // children works on the new list; each child is held across its calls.
    std::vector<Component*> old;
    old.swap(children_);
    for (Component* c : old) {
        RefPtr<Component> child(c);
        child->clearParent(this);
        onChildRemoved(child.get());
    }
    // This recomputes from the own word and whatever children the handlers added.
    clearDirty(~ownFlags_);
}

Component* Container::getChild(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Container::getChildCount() const
{
    return static_cast<int>(children_.size());
}

void Container::adoptChildren(Container* other)
{
    if (!other || other == this)
        return;
    // Each addChild removes the front child from the other container, so the loop ends once the
    // other container is empty; children keep their order.
    while (!other->children_.empty())
        addChild(other->children_.front());
}

// --- passes --------------------------------------------------------------------------

Component* Container::hitTest(uint32_t flags, Vector2<float>& point)
{
    if ((getEffectiveSubtreeFlags() & flags) != flags)
        return nullptr;
    if (!rectContains(bounds_, point.x, point.y))
        return nullptr;
    // The point moves into this container's local space by position only; scale is not applied.
    point -= position_;
    const Vector2<float> local = point;
    // The scan runs from back to front, so the last child, drawn on top, is tested first.
    for (std::size_t i = children_.size(); i-- > 0;) {
        // A child's hitTest may shrink the list, so an index past the end is skipped.
        if (i >= children_.size())
            continue;
        if (Component* hit = children_[i]->hitTest(flags, point))
            return hit;
        // A child that misses may already have shifted the point (containers subtract their
        // position), so it is restored before the next sibling.
        point = local;
    }
    // With no child hit, the container itself matches only if its own effective word holds every
    // requested bit.
    return (getEffectiveOwnFlags() & flags) == flags ? this : nullptr;
}

void Container::markForRerender()
{
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->markForRerender();
}

void Container::releaseRenderCache()
{
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->releaseRenderCache();
}

void Container::drawContent(DrawContext* context)
{
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Component* child = children_[i];
        const uint32_t subtree = child->getEffectiveSubtreeFlags();
        // Both the effective subtree word and the child's own word must allow drawing; a hidden or
        // fully transparent child draws nothing, and its subtree draws nothing either.
        if ((subtree & (FLAG_VISIBLE | FLAG_DRAWABLE)) != (FLAG_VISIBLE | FLAG_DRAWABLE) ||
            !(child->getEffectiveOwnFlags() & FLAG_DRAWABLE))
            continue;
        // Each child draws inside its own pushed state, so its translation, scale, alpha, modes
        // and clip operations do not leak to its siblings.
        context->pushState();
        child->draw(context);
        child->drawContent(context);
        context->popState();
    }
}

void Container::update(UpdateContext* context)
{
    Component::update(context);
    // Children see an origin that includes this container's position; it is subtracted again at
    // the end.
    context->origin += position_;
    // Children that moved themselves further up the list during their update
    // (a re-append brings a child to the front): when the walk reaches them
    // again they are only checked for deletion. Empty in the usual frame.
    std::vector<RefPtr<Component>> movedUp;
    for (std::size_t i = 0; i < children_.size();) {
        RefPtr<Component> child(children_[i]);
        const bool alreadyUpdated = !movedUp.empty() &&
            std::find(movedUp.begin(), movedUp.end(), child) != movedUp.end();
        // A child is updated only when its subtree asks for work and it is drawable or flagged to
        // be always updated.
        if (!alreadyUpdated &&
            (child->getEffectiveSubtreeFlags() & (FLAG_NEEDS_UPDATE | FLAG_DELETE_PENDING | FLAG_CHILDREN_CHANGED)) &&
            (child->getEffectiveOwnFlags() & (FLAG_DRAWABLE | FLAG_ALWAYS_UPDATED)))
            child->update(context);
        // The update may have moved or removed the child: find it again.
        if (i >= children_.size() || children_[i] != child.get()) {
            auto it = std::find(children_.begin(), children_.end(), child.get());
            if (it == children_.end())
                continue;  // gone; whatever now sits at i has not been visited
            const auto at = static_cast<std::size_t>(it - children_.begin());
            // Example: with [A,B,C], A re-appends itself during its update, giving [B,C,A]; at = 2
            // > 0, so A is remembered and i stays 0 for B. When the walk reaches A again it is not
            // updated a second time, only checked for deletion.
            if (at > i) {
                // The siblings that now sit from i on have not been visited.
                movedUp.push_back(child);
                continue;
            }
            i = at;  // siblings before it were removed
        }
        if (child->getEffectiveOwnFlags() & FLAG_DELETE_PENDING) {
            // Both words are cleared before the erase, so the pending bit does not stay with the
            // child if it is added elsewhere.
            child->ownFlags_ &= ~FLAG_DELETE_PENDING;
            child->clearDirty(FLAG_DELETE_PENDING);
            // i is not advanced, because the next sibling moves into slot i.
            eraseChildAt(i);
        } else {
            ++i;
        }
    }
    context->origin -= position_;
}

void Container::updateBounds()
{
    // The box starts from the local bounds, so a container keeps at least that area even with no
    // children.
    Rect<float> box = localBounds_;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Component* child = children_[i];
        // Only dirty children recompute; clean ones contribute their stored bounds, which are
        // already in this container's coordinates.
        if (child->getEffectiveSubtreeFlags() & FLAG_BOUNDS_DIRTY)
            child->updateBounds();
        unionRect(box, child->bounds_);
    }
    setBoundsFromLocalBox(box);
}

void Container::refreshChildBoxes(Rect<float>& out)
{
    // Unlike updateBounds, every child recomputes, and the result is the union of the children
    // alone; an empty list leaves out unchanged.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Component* child = children_[i];
        child->updateBounds();
        if (i == 0)
            out = child->bounds_;
        else
            unionRect(out, child->bounds_);
    }
}

void Container::setBoundsFromLocalBox(Rect<float> box)
{
    box.left *= scale_.x;
    box.right *= scale_.x;
    box.top *= scale_.y;
    box.bottom *= scale_.y;
    // A negative scale flips the edges, so they are reordered. Example: box (0,0,10,20), scale
    // (-2,1), position (5,5) gives x -20..0, then (-15,5,5,25).
    if (box.left > box.right)
        std::swap(box.left, box.right);
    if (box.top > box.bottom)
        std::swap(box.top, box.bottom);
    box.left += position_.x;
    box.right += position_.x;
    box.top += position_.y;
    box.bottom += position_.y;
    bounds_ = box;
    // bounds_ is now in the parent's coordinates, the space that hitTest and the parent's
    // updateBounds expect.
    clearDirty(FLAG_BOUNDS_DIRTY);
}

void Container::dumpTree(int depth)
{
    Engine* engine = getEngine();
    if (!engine)
        return;
    const std::string tabs(static_cast<std::size_t>(std::max(depth, 0)), '\t');
    const std::string className = getClassName();
    const std::string line = formatDebugLine(
        "<%s name=\"%s\" %s visible=\"%s\" flags=\"%x\" refCount=\"%d\" bounds=\"(%.2f,%.2f),(%.2f,%.2f)\" >\n",
        className.c_str(), name_.empty() ? "[unknown]" : name_.c_str(),
        (ownFlags_ & FLAG_DELETE_PENDING) ? "DELETE" : "",
        (getEffectiveSubtreeFlags() & FLAG_VISIBLE) ? "true" : "false", subtreeFlags_, getRefCount(),
        static_cast<double>(bounds_.left), static_cast<double>(bounds_.top),
        static_cast<double>(bounds_.right), static_cast<double>(bounds_.bottom));
    engine->log("%s%s", tabs.c_str(), line.c_str());
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->dumpTree(depth + 1);
    engine->log("%s</%s >\n", tabs.c_str(), className.c_str());
}

void Container::applyPixelFx(PixelFx* effect, const Rect<float>& area)
{
    // The area is moved into this container's local space by position only, to match the space
    // that the children's bounds use.
    const Rect<float> moved(area.left - position_.x, area.top - position_.y, area.right - position_.x,
                            area.bottom - position_.y);
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->applyPixelFx(effect, moved);
}

void Container::clearDirty(uint32_t bits)
{
    if (!(subtreeFlags_ & bits & ~ownFlags_))
        return;
    uint32_t word = ownFlags_ | (subtreeFlags_ & ~bits);
    // Children's words are ORed back in, so a bit cleared here survives while any child still
    // holds it.
    for (const Component* child : children_)
        word |= child->subtreeFlags_;
    subtreeFlags_ = word;
    if (parent_)
        parent_->clearDirty(bits);
}

void Container::collectStats(ComponentStats& stats, int depth)
{
    stats.depthTotal += depth;
    stats.deepest = std::max(stats.deepest, depth);
    // childCount counts every child, while the loop below visits only children whose effective
    // subtree is visible.
    stats.components[this] = ComponentStats::Entry{getChildCount(), depth, true};
    stats.byDepth[depth].insert(this);
    ++stats.containerCount;
    long visited = 0;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]->getEffectiveSubtreeFlags() & FLAG_VISIBLE) {
            children_[i]->collectStats(stats, depth + 1);
            ++visited;
        }
    }
    stats.visitedChildren += visited;
}

std::string Container::getClassName() const
{
    return "Container";
}

} // namespace engine
