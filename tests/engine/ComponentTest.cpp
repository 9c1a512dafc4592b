// Components: flag propagation and recomputation, the update pass (effects,
// modifiers, deferred deletion), positions, and the debug dump and census.

#include "engine/ComponentStats.h"
#include "engine/Container.h"
#include "engine/Font.h"
#include "engine/RefPtr.h"
#include "engine/UpdateContext.h"
#include "tests/engine/SceneGraphHelpers.h"
#include "tests/support/HeadlessEngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Component;
using engine::Container;
using scenetest::ClockFx;
using scenetest::CountingModifier;
using scenetest::Leaf;

namespace {

using namespace scenetest::flags;

// root > mid > leaf, all with their dirty marks cleared.
struct Tree {
    // The root is held by RefPtr; mid and leaf are raw pointers that stay alive only while the
    // tree holds them as children.
    RefPtr<Container> root = new Container("root");
    Container* mid = new Container("mid");
    Leaf* leaf = new Leaf("leaf", 10, 10);

    Tree()
    {
        root->addChild(mid);
        mid->addChild(leaf);
        settle();
    }
    // One update pass followed by a bounds pass clears the marks left by building or changing the
    // tree. Later assertions then see only what a test's own calls set.
    void settle()
    {
        engine::UpdateContext context;
        root->update(&context);
        root->updateBounds();
    }
};

} // namespace

TEST(ComponentFlags, NewComponentIsDrawableOnly)
{
    Leaf leaf;
    // A fresh leaf's own word holds only D, and no bit is masked.
    EXPECT_EQ(leaf.getOwnFlags(), D);
    EXPECT_EQ(leaf.getSubtreeFlags(), D | B);  // the test leaf asks for its first bounds pass
    EXPECT_EQ(leaf.getMaskFlags(), 0u);
}

TEST(ComponentFlags, SetFlagsReachesEveryAncestorsSubtreeWord)
{
    Tree t;
    EXPECT_EQ(t.root->getSubtreeFlags() & (I | U), 0u);
    t.leaf->setFlags(I | U);
    EXPECT_EQ(t.leaf->getOwnFlags(), D | I | U);
    EXPECT_EQ(t.mid->getOwnFlags() & (I | U), 0u);
    EXPECT_EQ(t.mid->getSubtreeFlags() & (I | U), I | U);
    EXPECT_EQ(t.root->getSubtreeFlags() & (I | U), I | U);
}

TEST(ComponentFlags, ClearFlagsRecomputesAncestorsFromWhatIsLeft)
{
    Tree t;
    Leaf* other = new Leaf("other");
    t.mid->addChild(other);
    t.leaf->setFlags(I);
    other->setFlags(I);
    t.settle();

    t.leaf->clearFlags(I);
    EXPECT_EQ(t.leaf->getSubtreeFlags() & I, 0u);
    EXPECT_EQ(t.root->getSubtreeFlags() & I, I) << "the other leaf still carries it";
    other->clearFlags(I);
    EXPECT_EQ(t.mid->getSubtreeFlags() & I, 0u);
    EXPECT_EQ(t.root->getSubtreeFlags() & I, 0u);
}

TEST(ComponentFlags, MaskHidesBitsWithoutTouchingTheWords)
{
    Leaf leaf;
    leaf.setFlags(V | I);
    // Hiding and disabling go through the mask. The own word keeps V and I, and only the effective
    // flags lose them; setting both back restores them.
    leaf.setVisible(false);
    leaf.setInteractive(false);
    EXPECT_EQ(leaf.getOwnFlags(), D | V | I);
    EXPECT_EQ(leaf.getEffectiveOwnFlags(), D);
    EXPECT_FALSE(leaf.isInteractive());
    leaf.setInteractive(true);
    leaf.setVisible(true);
    EXPECT_TRUE(leaf.isInteractive());
    EXPECT_EQ(leaf.getEffectiveSubtreeFlags() & V, V);
}

TEST(ComponentFlags, AlphaZeroClearsDrawableUpTheTreeUnlessAChildStillHasIt)
{
    Tree t;
    // Alpha 0 takes D out of mid's own word, but its subtree word keeps D while the leaf still has
    // it. Root's own D keeps its subtree word set after both lose it, and alpha 0.5 brings D back
    // on the leaf and mid.
    t.mid->setAlpha(0.0f);
    EXPECT_EQ(t.mid->getOwnFlags() & D, 0u);
    EXPECT_EQ(t.mid->getSubtreeFlags() & D, D) << "the leaf is still drawable";

    t.leaf->setAlpha(0.0f);
    EXPECT_EQ(t.leaf->getSubtreeFlags() & D, 0u);
    EXPECT_EQ(t.mid->getSubtreeFlags() & D, 0u);
    EXPECT_EQ(t.root->getSubtreeFlags() & D, D) << "the root's own word keeps it";

    t.leaf->setAlpha(0.5f);
    EXPECT_EQ(t.leaf->getOwnFlags() & D, D);
    EXPECT_EQ(t.mid->getSubtreeFlags() & D, D);
}

TEST(ComponentFlags, SettingTheSameValuesMarksNothingDirty)
{
    Tree t;
    RefPtr<engine::Font> font = new engine::Font(nullptr);
    t.leaf->setFont(font.get());
    t.leaf->setPosition(3, 4);
    t.leaf->setScale(2);
    t.settle();
    ASSERT_EQ(t.root->getSubtreeFlags() & B, 0u);

    // Each setter here repeats the value it already has after the settle, and none of them may
    // mark B. Only the changed y of 5 marks the leaf and root.
    t.leaf->setPosition(engine::Vector2<float>(3, 4));
    t.leaf->setScale(2, 2);
    t.leaf->setFont(font.get());
    EXPECT_EQ(t.root->getSubtreeFlags() & B, 0u);

    t.leaf->setPosition(3, 5);
    EXPECT_EQ(t.leaf->getSubtreeFlags() & B, B);
    EXPECT_EQ(t.root->getSubtreeFlags() & B, B);
}

TEST(ComponentFlags, UpdatePassDropsTheMarksThatOwnFlagsNoLongerAskFor)
{
    RefPtr<Container> root = new Container("root");
    Leaf* leaf = new Leaf("leaf");
    root->addChild(leaf);
    // Adding a child leaves B and CH on the parent's subtree word before any update.
    EXPECT_EQ(root->getSubtreeFlags() & (B | CH), B | CH);

    engine::UpdateContext context;
    root->update(&context);
    EXPECT_EQ(root->getSubtreeFlags() & CH, 0u);
    EXPECT_EQ(leaf->updates, 0) << "nothing asked the leaf for an update";

    // With U in the leaf's own word, every pass visits it. Unlike CH, U stays in the root's
    // subtree word after the passes.
    leaf->setFlags(U);
    root->update(&context);
    root->update(&context);
    EXPECT_EQ(leaf->updates, 2) << "0x4 in its own word keeps it visited";
    EXPECT_EQ(root->getSubtreeFlags() & U, U);
}

TEST(ComponentUpdate, HiddenComponentsUpdateButUndrawableOnesOnlyWhenAlwaysUpdated)
{
    RefPtr<Container> root = new Container;
    Leaf* hidden = new Leaf("hidden");
    Leaf* faded = new Leaf("faded");
    Leaf* tooltip = new Leaf("tooltip");
    for (Leaf* l : {hidden, faded, tooltip}) {
        root->addChild(l);
        l->setFlags(U);
    }
    // All three leaves carry U and differ only in how they are hidden. The hidden one is still
    // updated, alpha 0 stops the update, and FLAG_ALWAYS_UPDATED brings it back despite alpha 0.
    hidden->setVisible(false);
    faded->setAlpha(0.0f);
    tooltip->setAlpha(0.0f);
    tooltip->setFlags(Component::FLAG_ALWAYS_UPDATED);

    engine::UpdateContext context;
    root->update(&context);
    EXPECT_EQ(hidden->updates, 1);
    EXPECT_EQ(faded->updates, 0);
    EXPECT_EQ(tooltip->updates, 1);
}

TEST(ComponentUpdate, ModifiersAndEffectRunEveryUpdate)
{
    RefPtr<Container> root = new Container;
    Leaf* leaf = new Leaf("leaf");
    root->addChild(leaf);
    RefPtr<CountingModifier> first = new CountingModifier;
    RefPtr<CountingModifier> second = new CountingModifier;
    RefPtr<ClockFx> fx = new ClockFx;
    // Adding first twice keeps one entry. The list holds a reference, so first's count is two: its
    // own RefPtr plus the leaf's.
    leaf->addModifier(first.get());
    leaf->addModifier(first.get());
    leaf->addModifier(second.get());
    leaf->setEffect(fx.get());
    EXPECT_EQ(leaf->getModifiers().size(), 2u);
    EXPECT_EQ(first->getRefCount(), 2);

    engine::UpdateContext context;
    // Three passes of 0.25 each run both modifiers and the effect three times, and the effect's
    // elapsed time sums to 3 x 0.25 = 0.75.
    context.timeStep = 0.25f;
    for (int i = 0; i < 3; ++i)
        root->update(&context);
    EXPECT_EQ(first->applied, 3);
    EXPECT_EQ(second->applied, 3);
    EXPECT_EQ(first->last, leaf);
    EXPECT_EQ(fx->steps, 3);
    EXPECT_FLOAT_EQ(fx->elapsed, 0.75f);

    // Removing first drops the leaf's reference back to 1. The fourth pass then applies only
    // second, whose count reaches 4.
    leaf->removeModifier(first.get());
    EXPECT_EQ(first->getRefCount(), 1);
    root->update(&context);
    EXPECT_EQ(first->applied, 3);
    EXPECT_EQ(second->applied, 4);
}

TEST(ComponentUpdate, ModifierMayRemoveItselfWhileItRuns)
{
    Leaf leaf;
    // once has no RefPtr, so the leaf's list is its only holder. With removeSelf set it takes
    // itself out while running, yet after must still be applied on both passes and one modifier
    // must remain.
    CountingModifier* once = new CountingModifier;
    RefPtr<CountingModifier> after = new CountingModifier;
    once->removeSelf = true;
    leaf.addModifier(once);
    leaf.addModifier(after.get());
    engine::UpdateContext context;
    leaf.update(&context);
    leaf.update(&context);
    EXPECT_EQ(after->applied, 2);
    EXPECT_EQ(leaf.getModifiers().size(), 1u);
}

TEST(ComponentUpdate, DeletePendingChildLeavesInTheSamePassAndTheNextSiblingIsStillVisited)
{
    RefPtr<Container> root = new Container;
    int destroyed = 0;
    Leaf* doomed = new Leaf("doomed");
    Leaf* next = new Leaf("next");
    doomed->countDestructionIn(&destroyed);
    root->addChild(doomed);
    root->addChild(next);
    next->setFlags(U);
    // One pass must destroy doomed, leave next alone at index 0, still update next once, and leave
    // DEL out of the root's subtree word.
    doomed->setFlags(DEL);

    engine::UpdateContext context;
    root->update(&context);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(root->getChildCount(), 1);
    EXPECT_EQ(root->getChild(0), next);
    EXPECT_EQ(next->updates, 1);
    EXPECT_EQ(root->getSubtreeFlags() & DEL, 0u);
}

TEST(ComponentUpdate, FinishedSelfDeletingChildIsRemovedInTheSameUpdate)
{
    RefPtr<Container> root = new Container;
    // effect is held by a RefPtr, so after the parent drops it the test can still check that it is
    // detached, held once and free of DEL.
    RefPtr<Leaf> effect = new Leaf("effect");
    root->addChild(effect.get());
    effect->setFlags(Component::FLAG_DELETE_WHEN_FINISHED | U);

    engine::UpdateContext context;
    root->update(&context);
    EXPECT_EQ(root->getChildCount(), 1) << "not finished yet";
    // The child stays through the first pass; only with finished set does the next pass remove it.
    effect->finished = true;
    root->update(&context);
    EXPECT_EQ(root->getChildCount(), 0);
    EXPECT_EQ(effect->getParent(), nullptr);
    EXPECT_EQ(effect->getRefCount(), 1);
    EXPECT_EQ(effect->getOwnFlags() & DEL, 0u) << "the parent takes the mark away";
}

TEST(ComponentUpdate, ChildAddedDuringTheWalkIsVisitedInTheSamePass)
{
    // On its first update Spawner adds a U-flagged child to the container, which becomes the last
    // child; the same pass must reach it.
    struct Spawner : Leaf {
        Container* into = nullptr;
        Leaf* spawned = nullptr;
        void update(engine::UpdateContext* context) override
        {
            Leaf::update(context);
            if (!spawned) {
                spawned = new Leaf("spawned");
                spawned->setFlags(U);
                into->addChild(spawned);
            }
        }
    };
    RefPtr<Container> root = new Container;
    Spawner* spawner = new Spawner;
    spawner->into = root.get();
    spawner->setFlags(U);
    root->addChild(spawner);
    engine::UpdateContext context;
    root->update(&context);
    ASSERT_NE(spawner->spawned, nullptr);
    EXPECT_EQ(spawner->spawned->updates, 1);
}

// A child that re-appends itself to its parent during its update (bring to
// front) must not make the walk skip the siblings that were after it.
TEST(ComponentUpdate, ContainerUpdateSkipsSiblingsWhenAChildReappendsItself)
{
    // While updating, a Mover can remove an earlier sibling, mark itself DEL, or take itself out
    // and append itself again at the end of its parent.
    struct Mover : Leaf {
        using Leaf::Leaf;
        bool toFront = false;
        bool deleteSelf = false;
        Leaf* earlier = nullptr;  // a sibling before it, to take out
        void update(engine::UpdateContext* context) override
        {
            Leaf::update(context);
            Container* parent = getParent();
            if (earlier) {
                parent->removeChild(earlier);
                earlier = nullptr;
            }
            if (deleteSelf)
                setFlags(DEL);
            if (toFront) {
                // self keeps a reference across removeChild, which may drop the parent's last
                // reference before addChild runs.
                RefPtr<Component> self(this);
                parent->removeChild(this);
                parent->addChild(this);
            }
        }
    };
    struct Case {
        const char* what;
        std::vector<std::string> movers;  // the children that bring themselves to the front
        bool moverDeletes;
        bool removeEarlier;               // the first mover removes the child before it
        std::vector<std::string> after;   // the order after one pass
    };
    // Every case starts with a, b, c and d all carrying U. When each child in turn moves itself to
    // the end, the final order is the starting one again.
    const Case cases[] = {
        {"one child to the front", {"b"}, false, false, {"a", "c", "d", "b"}},
        {"every child to the front", {"a", "b", "c", "d"}, false, false, {"a", "b", "c", "d"}},
        {"the last one: nothing to skip", {"d"}, false, false, {"a", "b", "c", "d"}},
        {"to the front and delete pending", {"b"}, true, false, {"a", "c", "d"}},
        {"an earlier sibling removed instead", {"c"}, false, true, {"a", "c", "d"}},
    };
    for (const Case& c : cases) {
        RefPtr<Container> root = new Container;
        std::vector<RefPtr<Mover>> children;
        for (const char* name : {"a", "b", "c", "d"}) {
            children.push_back(new Mover(name));
            children.back()->setFlags(U);
            root->addChild(children.back().get());
        }
        for (const std::string& name : c.movers) {
            // name[0] - 'a' maps "a" to "d" onto indexes 0 to 3; with removeEarlier one less picks
            // the sibling before, so "c" removes b.
            Mover* m = children[static_cast<std::size_t>(name[0] - 'a')].get();
            m->toFront = !c.removeEarlier;
            m->deleteSelf = c.moverDeletes;
            if (c.removeEarlier)
                m->earlier = children[static_cast<std::size_t>(name[0] - 'a' - 1)].get();
        }
        engine::UpdateContext context;
        root->update(&context);
        std::vector<std::string> order;
        for (int i = 0; i < root->getChildCount(); ++i)
            order.push_back(root->getChild(i)->getName());
        EXPECT_EQ(order, c.after) << c.what;
        // children keeps every Mover alive, so even a removed or deleted one is checked for
        // exactly one update: none skipped and none visited twice.
        for (const RefPtr<Mover>& child : children)
            EXPECT_EQ(child->updates, 1) << c.what << ": " << child->getName();
    }
}

TEST(ComponentUpdate, UpdateContextOriginCarriesTheContainersPositionsDuringTheWalk)
{
    // Probe records context->origin before running the leaf's own update.
    struct Probe : Leaf {
        engine::Vector2<float> seen;
        void update(engine::UpdateContext* context) override
        {
            seen = context->origin;
            Leaf::update(context);
        }
    };
    RefPtr<Container> root = new Container;
    Container* inner = new Container;
    Probe* probe = new Probe;
    root->setPosition(10, 20);
    inner->setPosition(1, 2);
    root->addChild(inner);
    inner->addChild(probe);
    probe->setFlags(U);
    engine::UpdateContext context;
    root->update(&context);
    // Origin while the probe updates is the sum of the containers above it, (10,20) + (1,2) =
    // (11,22). The walk restores it to (0,0) afterwards.
    EXPECT_EQ(probe->seen, engine::Vector2<float>(11, 22));
    EXPECT_EQ(context.origin, engine::Vector2<float>(0, 0));
}

TEST(ComponentTree, DescendantTestsAndPositions)
{
    Tree t;
    // A component counts as its own descendant, and a null ancestor is never matched.
    EXPECT_FALSE(t.leaf->isDescendantOf(nullptr));
    EXPECT_TRUE(t.leaf->isDescendantOf(t.leaf));
    EXPECT_TRUE(t.leaf->isDescendantOf(t.root.get()));
    EXPECT_FALSE(t.root->isDescendantOf(t.leaf));

    t.root->setPosition(100, 200);
    t.mid->setPosition(10, 20);
    t.leaf->setPosition(1, 2);
    t.mid->setScale(3);  // scales are not applied to these sums
    // World position adds positions from leaf to root: 1 + 10 + 100 = 111 and 2 + 20 + 200 = 222.
    // getPositionIn(mid) stops before mid and gives the leaf's own (1,2).
    EXPECT_EQ(t.leaf->getWorldPosition(), engine::Vector2<float>(111, 222));
    EXPECT_EQ(t.leaf->getPositionIn(t.mid), engine::Vector2<float>(1, 2));
    EXPECT_EQ(t.leaf->getPositionIn(nullptr), engine::Vector2<float>(111, 222));

    // FLAG_COORDINATE_ROOT on mid makes the walk stop there; masking that flag brings back the
    // full sum.
    t.mid->setFlags(Component::FLAG_COORDINATE_ROOT);
    EXPECT_EQ(t.leaf->getPositionIn(nullptr), engine::Vector2<float>(1, 2));
    t.mid->setMaskFlags(Component::FLAG_COORDINATE_ROOT);
    EXPECT_EQ(t.leaf->getPositionIn(nullptr), engine::Vector2<float>(111, 222));
}

TEST(ComponentTree, PlayerDefaults)
{
    Leaf leaf;
    // A component starts stopped, neither finished nor playing, and reports the class name
    // Component.
    EXPECT_TRUE(leaf.isStopped());
    EXPECT_FALSE(leaf.isFinished());
    EXPECT_FALSE(leaf.isPlaying());
    EXPECT_EQ(leaf.getClassName(), "Component");
}

// Fixture providing a headless engine whose log captures what dumpTree prints.
class ComponentDump : public testsupport::HeadlessEngineTest {};

TEST_F(ComponentDump, DumpTreePrintsOneLinePerComponentWithClosingTags)
{
    RefPtr<Container> root = new Container("root");
    Leaf* named = new Leaf("a", 4, 2);
    Leaf* anonymous = new Leaf;
    root->addChild(named);
    root->addChild(anonymous);
    named->setFlags(V);
    named->setPosition(1.5f, 2);
    anonymous->setFlags(DEL);
    root->updateBounds();
    // Bounds are computed first so the dump shows them, and the log is cleared so only the dump is
    // compared.
    engine().clearLog();

    // Each component prints one line with tabs for its depth. A container opens a tag and closes
    // it after its children, a leaf closes its own tag, the nameless leaf shows [unknown], and the
    // DEL one shows DELETE.
    root->dumpTree(0);
    EXPECT_EQ(engine().getLog(),
              "<Container name=\"root\"  visible=\"true\" flags=\"71\" refCount=\"1\" "
              "bounds=\"(0.00,0.00),(5.50,4.00)\" >\n"
              "\t<Component name=\"a\"  visible=\"true\" flags=\"41\" refCount=\"1\" "
              "bounds=\"(1.50,2.00),(5.50,4.00)\" />\n"
              "\t<Component name=\"[unknown]\" DELETE visible=\"false\" flags=\"50\" refCount=\"1\" "
              "bounds=\"(0.00,0.00),(0.00,0.00)\" />\n"
              "</Container >\n");
}

TEST_F(ComponentDump, DumpLineOfALongNameIsCutAt255Characters)
{
    // Each line is formatted into its own bounded buffer.
    Leaf leaf(std::string(400, 'n'));
    engine().clearLog();
    leaf.dumpTree(2);
    const std::string log = engine().getLog();
    ASSERT_EQ(log.substr(0, 2), "\t\t");
    const std::string line = log.substr(2);
    EXPECT_EQ(line.size(), 255u);
    // The 17 characters of the <Component name=" prefix leave room for 255 - 17 = 238 of the 400
    // name characters before the cut.
    EXPECT_EQ(line, "<Component name=\"" + std::string(255 - 17, 'n'));
}

TEST(ComponentStats, CensusCountsVisibleSubtreesOnly)
{
    RefPtr<Container> root = new Container;
    Container* inner = new Container;
    Leaf* a = new Leaf;
    Leaf* b = new Leaf;
    Leaf* hidden = new Leaf;
    root->setFlags(V);
    root->addChild(inner);
    inner->addChild(a);
    inner->addChild(b);
    root->addChild(hidden);
    a->setFlags(V);
    b->setFlags(V);

    engine::ComponentStats stats;
    // Starting at depth 0, hidden is the one component left out, leaving four entries. Their
    // depths are root 0, inner 1, a 2 and b 2, which gives the total and the deepest value.
    root->collectStats(stats, 0);
    EXPECT_EQ(stats.components.size(), 4u);
    EXPECT_EQ(stats.components.count(hidden), 0u);
    EXPECT_EQ(stats.containerCount, 2);
    EXPECT_EQ(stats.deepest, 2);
    EXPECT_EQ(stats.depthTotal, 0 + 1 + 2 + 2);
    EXPECT_EQ(stats.visitedChildren, 3);
    EXPECT_EQ(stats.components[inner].childCount, 2);
    EXPECT_TRUE(stats.components[inner].isContainer);
    EXPECT_EQ(stats.byDepth[2].size(), 2u);
}
