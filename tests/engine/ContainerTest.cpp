// Containers, images and clip panes: child management, bounds, hit tests,
// clip rectangles and pixel effects.

#include "engine/ClipPane.h"
#include "engine/Container.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/PixelFx.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/UpdateContext.h"
#include "tests/engine/SceneGraphHelpers.h"
#include "tests/support/TestSurface.h"

#include <gtest/gtest.h>

#include <vector>

using engine::ClipPane;
using engine::Component;
using engine::Container;
using engine::Image;
using engine::Rect;
using engine::Vector2;
using scenetest::Leaf;
using testsupport::TestSurface;

namespace {

using namespace scenetest::flags;
using scenetest::settle;

// The flag set every hit test here requires; components meant to be found get all three bits.
constexpr uint32_t kPick = Component::FLAG_VISIBLE | Component::FLAG_INTERACTIVE | Component::FLAG_DRAWABLE;

// A container that reads the name of every child it is told was removed.
class NameTakingContainer : public Container {
public:
    // Reads the name inside the hook, so a test can show the child is still alive when
    // onChildRemoved runs.
    void onChildRemoved(Component* child) override { removedNames.push_back(child->getName()); }
    std::vector<std::string> removedNames;
};

} // namespace

// --- children ---------------------------------------------------------------------

TEST(ContainerChildren, AddingAChildTwiceKeepsItsPlace)
{
    RefPtr<Container> box = new Container;
    Leaf* a = new Leaf("a");
    Leaf* b = new Leaf("b");
    box->addChild(a);
    box->addChild(b);
    // Adding a child already in the box keeps its first index and adds no reference. Out-of-range
    // indexes return null and a null child is ignored.
    box->addChild(a);
    ASSERT_EQ(box->getChildCount(), 2);
    EXPECT_EQ(box->getChild(0), a);
    EXPECT_EQ(box->getChild(1), b);
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_EQ(box->getChild(2), nullptr);
    EXPECT_EQ(box->getChild(-1), nullptr);
    box->addChild(nullptr);
    EXPECT_EQ(box->getChildCount(), 2);
}

TEST(ContainerChildren, MovingAChildRecomputesTheOldParent)
{
    RefPtr<Container> root = new Container;
    Container* from = new Container;
    Container* to = new Container;
    root->addChild(from);
    root->addChild(to);
    Leaf* child = new Leaf("child");
    from->addChild(child);
    child->setFlags(I);
    settle(root.get());
    ASSERT_EQ(from->getSubtreeFlags() & I, I);

    to->addChild(child);
    EXPECT_EQ(from->getChildCount(), 0);
    EXPECT_EQ(to->getChildCount(), 1);
    EXPECT_EQ(child->getParent(), to);
    EXPECT_EQ(child->getRefCount(), 1);
    EXPECT_EQ(from->getSubtreeFlags() & I, 0u);
    EXPECT_EQ(from->getSubtreeFlags() & (B | CH), B | CH);
    EXPECT_EQ(to->getSubtreeFlags() & I, I);
    EXPECT_EQ(root->getSubtreeFlags() & I, I);
}

TEST(ContainerChildren, AdoptChildrenMovesThemInOrder)
{
    RefPtr<Container> a = new Container;
    RefPtr<Container> b = new Container;
    b->addChild(new Leaf("x"));
    b->addChild(new Leaf("y"));
    a->addChild(new Leaf("w"));
    // Appends b's children after a's own in their order and empties b; a null source changes
    // nothing.
    a->adoptChildren(b.get());
    a->adoptChildren(nullptr);
    ASSERT_EQ(a->getChildCount(), 3);
    EXPECT_EQ(a->getChild(1)->getName(), "x");
    EXPECT_EQ(a->getChild(2)->getName(), "y");
    EXPECT_EQ(b->getChildCount(), 0);
}

TEST(ContainerChildren, RemovedChildStaysAliveUntilOnChildRemovedReturns)
{
    // The parent link was the child's last reference.
    RefPtr<NameTakingContainer> box = new NameTakingContainer;
    int destroyed = 0;
    Leaf* child = new Leaf("only held by the box");
    child->countDestructionIn(&destroyed);
    box->addChild(child);
    // removeChild drops the last reference, yet the hook still reads the name before the
    // destruction count reaches 1.
    box->removeChild(child);
    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(box->removedNames.size(), 1u);
    EXPECT_EQ(box->removedNames[0], "only held by the box");
}

TEST(ContainerChildren, RemoveAllChildrenKeepsEachChildAliveAcrossOnChildRemoved)
{
    RefPtr<NameTakingContainer> box = new NameTakingContainer;
    int destroyed = 0;
    for (const char* name : {"first", "second"}) {
        Leaf* child = new Leaf(name);
        child->countDestructionIn(&destroyed);
        box->addChild(child);
    }
    // Both children are destroyed, but each one's name is read by the hook first, in the original
    // order.
    box->removeAllChildren();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(box->removedNames, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(box->getChildCount(), 0);
}

TEST(ContainerChildren, DeferredDeletionTellsTheParentWithALiveChild)
{
    RefPtr<NameTakingContainer> box = new NameTakingContainer;
    Leaf* child = new Leaf("deferred");
    box->addChild(child);
    // A DELETE_PENDING child removed by the update pass also reaches onChildRemoved while its name
    // can still be read.
    child->setFlags(Component::FLAG_DELETE_PENDING);
    engine::UpdateContext context;
    box->update(&context);
    EXPECT_EQ(box->removedNames, std::vector<std::string>{"deferred"});
}

// --- bounds ------------------------------------------------------------------------

TEST(ContainerBounds, EmptyContainerIsThePointAtItsPosition)
{
    RefPtr<Container> box = new Container;
    box->setPosition(7, 9);
    // With no children and no local bounds the box collapses to the point at its position, and the
    // B mark is cleared.
    box->updateBounds();
    EXPECT_EQ(box->getBounds(), Rect<float>(7, 9, 7, 9));
    EXPECT_EQ(box->getSubtreeFlags() & B, 0u);
}

TEST(ContainerBounds, PositionPlusScaleTimesLocalAndChildBoxes)
{
    struct Case {
        Vector2<float> scale;
        Rect<float> expected;
    };
    // Local bounds (-5, 0, 5, 5) and a child box (2, 3, 12, 8); position (100, 50).
    const Case cases[] = {
        {{1, 1}, {95, 50, 112, 58}},
        {{2, 0.5f}, {90, 50, 124, 54}},
        {{-1, 1}, {88, 50, 105, 58}},   // flipped: edges swapped so that left <= right
        {{1, -2}, {95, 34, 112, 50}},
    };
    // Each box is position plus scale times local coordinates. At scale (2, 0.5) the local box
    // becomes (90,50,110,52.5) and the child's (104,51.5,124,54), whose union is (90,50,124,54).
    for (const Case& c : cases) {
        RefPtr<Container> box = new Container;
        box->setLocalBounds(-5, 0, 5, 5);
        Leaf* child = new Leaf("child", 10, 5);
        child->setPosition(2, 3);
        box->addChild(child);
        box->setPosition(100, 50);
        box->setScale(c.scale.x, c.scale.y);
        box->updateBounds();
        EXPECT_EQ(box->getBounds(), c.expected) << "scale " << c.scale.x << "," << c.scale.y;
    }
}

TEST(ContainerBounds, LocalBoundsChangeMarksDirtyOnlyWhenDifferent)
{
    RefPtr<Container> box = new Container;
    box->setLocalBounds(Rect<float>(0, 0, 4, 4));
    box->updateBounds();
    // Repeating the same rectangle marks nothing; only a changed edge marks B.
    box->setLocalBounds(0, 0, 4, 4);
    EXPECT_EQ(box->getSubtreeFlags() & B, 0u);
    box->setLocalBounds(0, 0, 4, 5);
    EXPECT_EQ(box->getSubtreeFlags() & B, B);
    EXPECT_EQ(box->getLocalBounds(), Rect<float>(0, 0, 4, 5));
}

TEST(ImageBounds, SurfaceSizeAtItsPivotTimesTheAbsoluteScale)
{
    struct Case {
        Vector2<float> scale;
        Vector2<float> pivot;
        Rect<float> expected;
    };
    // A 20 x 10 surface, image at (4, 6).
    const Case cases[] = {
        {{1, 1}, {0, 0}, {4, 6, 24, 16}},
        {{1, 1}, {10, 5}, {-6, 1, 14, 11}},
        {{2, 3}, {0, 0}, {8, 18, 48, 48}},    // the scale multiplies the position too
        {{-2, -1}, {10, 5}, {-12, 1, 28, 11}},  // absolute values, no swap
    };
    // The box starts at (position - pivot) times the absolute scale and spans the surface size
    // times it. Scale (-2,-1) with pivot (10,5) gives x from (4 - 10) x 2 = -12 to -12 + 40 = 28
    // and y from (6 - 5) x 1 = 1 to 11.
    for (const Case& c : cases) {
        RefPtr<TestSurface> surface = new TestSurface(20, 10, "pic");
        surface->setPivot(c.pivot.x, c.pivot.y);
        RefPtr<Image> image = new Image(surface.get());
        image->setPosition(4, 6);
        image->setScale(c.scale.x, c.scale.y);
        image->updateBounds();
        EXPECT_EQ(image->getBounds(), c.expected) << "scale " << c.scale.x << " pivot " << c.pivot.x;
    }
}

TEST(ImageBounds, ImageTakesTheSurfacesNameAndIsVisible)
{
    RefPtr<TestSurface> surface = new TestSurface(2, 2, "icons/star.png");
    // Without a surface the image is visible with an empty box. setSurface takes the surface's
    // name, marks B and holds a reference; clearing it releases the reference but keeps the name.
    RefPtr<Image> image = new Image;
    EXPECT_EQ(image->getOwnFlags() & Component::FLAG_VISIBLE, Component::FLAG_VISIBLE);
    image->updateBounds();
    EXPECT_EQ(image->getBounds(), Rect<float>());
    image->setSurface(surface.get());
    EXPECT_EQ(image->getName(), "icons/star.png");
    EXPECT_EQ(image->getSubtreeFlags() & B, B);
    EXPECT_EQ(surface->getRefCount(), 2);
    image->setSurface(nullptr);
    EXPECT_EQ(surface->getRefCount(), 1);
    EXPECT_EQ(image->getName(), "icons/star.png");
    EXPECT_EQ(image->getClassName(), "Image");
}

TEST(ImagePicture, SetImageAndGetImageRoundTripThroughTheComponentInterface)
{
    RefPtr<TestSurface> first = new TestSurface(8, 4, "first");
    RefPtr<TestSurface> second = new TestSurface(2, 2, "second");
    RefPtr<Image> image = new Image(first.get());
    Component* asComponent = image.get();
    EXPECT_EQ(asComponent->getImage(), first.get());

    image->updateBounds();
    // setImage and getImage through the Component pointer act on the Image's surface. The old one
    // is released, and the new one is held, named and measured at 2 x 2 once bounds run again.
    asComponent->setImage(second.get());
    EXPECT_EQ(asComponent->getImage(), second.get());
    EXPECT_EQ(image->getSurface(), second.get());
    EXPECT_EQ(first->getRefCount(), 1);   // released
    EXPECT_EQ(second->getRefCount(), 2);  // held
    EXPECT_EQ(image->getName(), "second");
    EXPECT_EQ(image->getSubtreeFlags() & B, B);
    image->updateBounds();
    EXPECT_EQ(image->getBounds(), Rect<float>(0, 0, 2, 2));

    asComponent->setImage(nullptr);
    EXPECT_EQ(asComponent->getImage(), nullptr);
    EXPECT_EQ(second->getRefCount(), 1);
}

TEST(ImagePicture, AComponentWithoutAPictureAnswersNullAndKeepsNoReference)
{
    RefPtr<TestSurface> surface = new TestSurface(2, 2, "pic");
    RefPtr<Container> container = new Container("box");
    RefPtr<Leaf> leaf = new Leaf("leaf", 3, 3);
    // Container and Leaf answer null to getImage and ignore setImage, so the surface keeps only
    // its own reference.
    for (Component* component : {static_cast<Component*>(container.get()), static_cast<Component*>(leaf.get())}) {
        EXPECT_EQ(component->getImage(), nullptr);
        component->setImage(surface.get());
        EXPECT_EQ(component->getImage(), nullptr) << component->getName();
    }
    EXPECT_EQ(surface->getRefCount(), 1);
}

// --- hit tests -----------------------------------------------------------------------

TEST(ContainerHitTest, LastChildWinsAndThePointEndsInTheTargetsFrame)
{
    RefPtr<Container> root = new Container("root");
    Container* panel = new Container("panel");
    Leaf* under = new Leaf("under", 50, 50);
    Leaf* over = new Leaf("over", 50, 50);
    root->addChild(panel);
    panel->addChild(under);
    panel->addChild(over);
    panel->setPosition(100, 100);
    under->setPosition(5, 5);
    over->setPosition(10, 10);
    for (Component* c : {static_cast<Component*>(panel), static_cast<Component*>(under), static_cast<Component*>(over)})
        c->setFlags(kPick);
    settle(root.get());

    struct Case {
        Vector2<float> point;
        const Component* target;
        Vector2<float> after;
    };
    // Whenever a component is found, p ends up as the point minus the panel's (100,100), for
    // example (120,120) to (20,20). A miss leaves p unchanged.
    const Case cases[] = {
        {{120, 120}, over, {20, 20}},      // both leaves cover it: the one drawn last
        {{107, 107}, under, {7, 7}},       // a leaf answers in its parent's coordinates
        {{158, 108}, panel, {58, 8}},      // only the panel's box: the panel, in its own coordinates
        {{99, 120}, nullptr, {99, 120}},   // outside the panel, and the root is not pickable
    };
    for (const Case& c : cases) {
        Vector2<float> p = c.point;
        EXPECT_EQ(root->hitTest(kPick, p), c.target) << c.point.x << "," << c.point.y;
        EXPECT_EQ(p, c.after) << c.point.x << "," << c.point.y;
    }
}

TEST(ContainerHitTest, FlagsMustAllBeThere)
{
    RefPtr<Container> root = new Container;
    Leaf* leaf = new Leaf("leaf", 10, 10);
    root->addChild(leaf);
    leaf->setFlags(Component::FLAG_VISIBLE | Component::FLAG_DRAWABLE);
    settle(root.get());
    Vector2<float> p(5, 5);
    EXPECT_EQ(root->hitTest(kPick, p), nullptr) << "not interactive";
    leaf->setFlags(I);
    // p is reset before each call because a successful hitTest rewrites it.
    p = {5, 5};
    EXPECT_EQ(root->hitTest(kPick, p), leaf);
    leaf->setInteractive(false);
    p = {5, 5};
    EXPECT_EQ(root->hitTest(kPick, p), nullptr);
    p = {10, 5};
    leaf->setInteractive(true);
    EXPECT_EQ(root->hitTest(kPick, p), nullptr) << "right edge is outside";
}

// --- clip panes -------------------------------------------------------------------------

TEST(ClipPaneBounds, LocalBoundsSetTheBoxAndTheClipInSceneCoordinates)
{
    RefPtr<engine::Scene> scene = new engine::Scene;
    scene->setPosition(1000, 1000);  // the scene's own position is not part of the clip
    Container* panel = new Container;
    ClipPane* pane = new ClipPane("pane");
    scene->addChild(panel);
    panel->addChild(pane);
    panel->setPosition(50, 60);
    panel->setScale(4);  // ancestors' scales are not applied
    pane->setPosition(5, 6);
    pane->setScale(-2, 1);

    // The pane's box is position (5,6) plus local bounds times (-2,1): x from 5 - 20 = -15 to 5
    // and y from 6 to 26. The clip adds panel's (50,60) to that, giving (35,66,55,86).
    pane->setLocalBounds(0, 0, 10, 20);
    EXPECT_EQ(pane->getBounds(), Rect<float>(-15, 6, 5, 26));
    EXPECT_EQ(pane->getClipRect(), Rect<float>(35, 66, 55, 86));
    EXPECT_EQ(pane->getOwnFlags() & Component::FLAG_NEEDS_UPDATE, Component::FLAG_NEEDS_UPDATE);
    EXPECT_EQ(pane->getClassName(), "Container");
}

TEST(ClipPaneBounds, ClipFollowsAMovedAncestorFromTheNextUpdate)
{
    RefPtr<engine::Scene> scene = new engine::Scene;
    Container* panel = new Container;
    ClipPane* pane = new ClipPane;
    scene->addChild(panel);
    panel->addChild(pane);
    pane->setLocalBounds(Rect<float>(0, 0, 10, 10));
    // Moving panel after setLocalBounds leaves the clip at (0,0,10,10). The next scene update
    // recomputes it as (30,40,40,50).
    panel->setPosition(30, 40);
    EXPECT_EQ(pane->getClipRect(), Rect<float>(0, 0, 10, 10));
    engine::UpdateContext context;
    scene->update(&context);
    EXPECT_EQ(pane->getClipRect(), Rect<float>(30, 40, 40, 50));
}

// --- pixel effects -----------------------------------------------------------------------

namespace {

// Records the areas effects are run over; its copies do the same.
class FxSurface : public TestSurface {
public:
    // Every area applyFx receives goes into the shared vector, so clones made here record into the
    // same list; clones counts the copies taken from this surface.
    FxSurface(int w, int h, std::vector<Rect<int>>* areas) : TestSurface(w, h, "fx"), areas_(areas) {}
    void applyFx(engine::PixelFx*, const Rect<int>& area) override { areas_->push_back(area); }
    engine::Surface* clone() override
    {
        ++clones;
        return new FxSurface(getWidth(), getHeight(), areas_);
    }
    int clones = 0;

private:
    std::vector<Rect<int>>* areas_;
};

class NoFx : public engine::Object, public engine::PixelFx {
public:
    void process(int, int, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t&, uint8_t&, uint8_t&, uint8_t&) override {}
    std::string getName() const override { return "none"; }
};

} // namespace

TEST(PixelFxPass, AreaIsMovedIntoEachImagesSurfacePixels)
{
    std::vector<Rect<int>> areas;
    RefPtr<FxSurface> surface = new FxSurface(64, 64, &areas);
    surface->setPivot(8, 4);
    RefPtr<Container> box = new Container;
    Image* image = new Image(surface.get());
    box->addChild(image);
    box->setPosition(100, 200);
    image->setPosition(10, 20);
    // The image becomes the only holder, and the test expects one area recorded.
    surface.reset();  // only the image holds it now

    NoFx fx;
    // The area minus the box's (100,200) and the image's (10,20) is (0.5,0,20,20) in image space.
    // The pivot (8,4) is added on top, and the expected integer area is (8,4,28,24).
    box->applyPixelFx(&fx, Rect<float>(110.5f, 220, 130, 240));
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], Rect<int>(8, 4, 28, 24));
}

TEST(PixelFxPass, SharedSurfaceIsCopiedBeforeTheEffectRuns)
{
    std::vector<Rect<int>> areas;
    RefPtr<FxSurface> shared = new FxSurface(8, 8, &areas);
    RefPtr<Image> image = new Image(shared.get());
    NoFx fx;
    // While a second RefPtr shares the surface, one clone is made and swapped into the image, and
    // the effect runs once. Afterwards the original and the copy are each held once.
    image->applyPixelFx(&fx, Rect<float>(0, 0, 4, 4));
    EXPECT_EQ(shared->clones, 1);
    EXPECT_NE(image->getSurface(), shared.get());
    EXPECT_EQ(shared->getRefCount(), 1);
    EXPECT_EQ(image->getSurface()->getRefCount(), 1);
    EXPECT_EQ(areas.size(), 1u);
}
