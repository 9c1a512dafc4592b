// Path segments on stub hosts: endpoints from path IDs, mutual neighbours,
// the walk with its stop predicate, rank and depth, activation, energy as
// pushed looks, clashing ranks, blocking, the endpoints an unlock pops, the
// relinks after a new path ID, and the debug text.
#include "engine/Container.h"
#include "tests/levelplay/board/PathFixture.h"
#include "tests/support/game/StubUnlockProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::StubPathHost;

namespace {

class Segments : public PathFixture {};

// Collects each endpoint's side number in the order getEndpoints iterates them, so every expected
// vector below follows that order.
std::vector<int> sidesOf(CBasePath* segment)
{
    std::vector<int> sides;
    for (const auto& [side, image] : segment->getEndpoints())
        sides.push_back(side.side());
    return sides;
}

TEST_F(Segments, EndpointsComeFromTheDigitsOfThePathID)
{
    // The rank read back after setPathID is compared against this class rank of 0.
    pathClass->constEnergizeRank = 0;
    // A repeated digit ("00") yields a single endpoint, and the empty ID yields none.
    const struct {
        const char* id;
        std::vector<int> sides;
    } cases[] = {{"03", {0, 3}}, {"00", {0}}, {"", {}}, {"135", {1, 3, 5}}};
    for (const auto& c : cases) {
        // Each case starts from a fresh host built with "024", so any sides seen afterwards come
        // from the new ID and not from the old one.
        CBasePath* segment = segmentOf(host("h", "024"));
        // The rank is raised to 2 first, so the check below shows that setPathID brings it back to
        // 0.
        segment->raiseEnergizeRank(2);
        segment->setPathID(PathID(c.id));
        EXPECT_EQ(sidesOf(segment), c.sides) << c.id;
        EXPECT_EQ(segment->getEnergizeRank(), 0) << c.id;
        // The container's child count must equal the endpoint count, which shows that no image of
        // a side from "024" is left behind.
        EXPECT_EQ(segment->getEndpointContainer()->getChildCount(), c.sides.size()) << c.id;
        // Every new endpoint starts in the plain look, named after its side digit.
        for (const auto& [side, image] : segment->getEndpoints())
            EXPECT_EQ(shown(image.get()), "plain" + std::to_string(side.side())) << c.id;
    }
}

TEST_F(Segments, NeighboursOnlyWhileBothAreActiveAndNeverThroughABlockedSide)
{
    StubPathHost* a = host("a", "03");
    StubPathHost* b = host("b", "03");
    // Joining a upward to b makes b reachable from a going up, and a reachable from b going down.
    StubPathHost::join(a, Direction::up, b);
    CBasePath* sa = segmentOf(a);
    CBasePath* sb = segmentOf(b);
    // With true, the lookup succeeds only if b also reaches back towards a.
    EXPECT_EQ(sa->getConnectedNeighbour(Direction::up, true), sb);
    EXPECT_EQ(sb->getConnectedNeighbour(Direction::down, true), sa);
    EXPECT_EQ(sa->getConnectedNeighbour(Direction::down, true), nullptr);  // nobody there

    // An inactive neighbour is not returned, even though both sides are open.
    sb->setActive(false);
    EXPECT_EQ(sa->getConnectedNeighbour(Direction::up, true), nullptr);
    sb->setActive(true);
    // Blocking a's own side towards b also hides b.
    sa->setSideUnblocked(Direction::up, false);
    EXPECT_EQ(sa->getConnectedNeighbour(Direction::up, true), nullptr);
    sa->setSideUnblocked(Direction::up, true);
    // Only b's facing side is blocked. The mutual lookup fails, but the one-way lookup below still
    // returns b.
    sb->setSideUnblocked(Direction::down, false);
    EXPECT_EQ(sa->getConnectedNeighbour(Direction::up, true), nullptr);
    EXPECT_EQ(sa->getConnectedNeighbour(Direction::up, false), sb);  // one way it still reaches
}

TEST_F(Segments, AMutualNeighbourMustReachBack)
{
    StubPathHost* a = host("a", "0");
    // b's only side is 1, not the down side 3 that would face a. So a reaches b, but b cannot
    // reach back.
    StubPathHost* b = host("b", "1");
    StubPathHost::join(a, Direction::up, b);
    EXPECT_EQ(segmentOf(a)->getConnectedNeighbour(Direction::up, false), segmentOf(b));
    EXPECT_EQ(segmentOf(a)->getConnectedNeighbour(Direction::up, true), nullptr);
}

class Walks : public Segments {
protected:
    // A column of four hosts joined top to bottom, each with "03".
    void SetUp() override
    {
        // Joined bottom to top, w0 is lowest and w3 is highest. Each host's "03" gives it an up
        // side and a down side.
        for (const char* name : {"w0", "w1", "w2", "w3"})
            chain.push_back(host(name, "03"));
        for (std::size_t i = 0; i + 1 < chain.size(); ++i)
            StubPathHost::join(chain[i], Direction::up, chain[i + 1]);
    }
    // Appends the debug name of each visited segment to the vector passed as user data. It returns
    // true so the walk carries on.
    static bool record(ICellPathSegment* segment, const PathSegmentList&, void* user)
    {
        static_cast<std::vector<std::string>*>(user)->push_back(segment->getDebugName());
        return true;
    }
    std::vector<StubPathHost*> chain;
};

TEST_F(Walks, AStopAtTheThirdSegmentLeavesThreeOnTheStack)
{
    PathWalk w;
    int visits = 0;
    // The counter is passed as user data. The predicate answers true on its third call, which is
    // the call for w2.
    w.stopPredicate = {[](ICellPathSegment*, const PathSegmentList&, void* user) {
                           return ++*static_cast<int*>(user) == 3;
                       },
                       &visits};
    EXPECT_TRUE(segmentOf(chain[0])->walk(w));
    // A stopped walk leaves the path from the start to the stop segment on the stack: w0, w1, w2.
    ASSERT_EQ(w.pathStack.size(), 3u);
    EXPECT_EQ(w.pathStack.back(), segmentOf(chain[2]));
    // The default budget of 100 (see the unwound walk below), less three levels, gives 97.
    EXPECT_EQ(w.depthLeft, 97);
}

TEST_F(Walks, AWalkWithoutAStopVisitsTheNetworkAndUnwinds)
{
    PathWalk w;
    std::vector<std::string> visited;
    w.addVisitor(&record, &visited);
    // Starting from w1, the walk goes up through w2 and w3 first, then reaches w0 below. It
    // returns false because nothing stopped it.
    EXPECT_FALSE(segmentOf(chain[1])->walk(w));
    EXPECT_EQ(visited, (std::vector<std::string>{"Path (?\?\?) of w1", "Path (?\?\?) of w2", "Path (?\?\?) of w3",
                                                 "Path (?\?\?) of w0"}));
    // Unwinding empties the stack and restores the full depth budget of 100, while the visited set
    // keeps all four segments.
    EXPECT_TRUE(w.pathStack.empty());
    EXPECT_EQ(w.depthLeft, 100);
    EXPECT_EQ(w.visited.size(), 4u);
}

TEST_F(Walks, RankZeroNeverEntersASegmentOfRankTwo)
{
    // w1 now has rank 2, so a walk of the default rank 0 from w0 gets no further than w0.
    segmentOf(chain[1])->raiseEnergizeRank(2);
    PathWalk w;
    std::vector<std::string> visited;
    w.addVisitor(&record, &visited);
    segmentOf(chain[0])->walk(w);
    EXPECT_EQ(visited, std::vector<std::string>{"Path (?\?\?) of w0"});
    // The walk is rebuilt so that no visited set or visitors carry over from the first run.
    w = PathWalk();
    visited.clear();
    // A walk of rank 2 may enter w1 and so reaches all four segments.
    w.rank = 2;
    w.addVisitor(&record, &visited);
    segmentOf(chain[0])->walk(w);
    EXPECT_EQ(visited.size(), 4u);
}

TEST_F(Walks, TheDepthBudgetBoundsTheWalk)
{
    PathWalk w;
    // With a budget of 2, only w0 and w1 are entered.
    w.depthLeft = 2;
    std::vector<std::string> visited;
    w.addVisitor(&record, &visited);
    segmentOf(chain[0])->walk(w);
    EXPECT_EQ(visited.size(), 2u);
}

TEST_F(Walks, AVisitorThatDisagreesStopsTheWalkThere)
{
    PathWalk w;
    // This visitor refuses at w1. record is added after it and still logs w1, giving 2 (w0 and
    // w1). So the refused segment is still visited, but nothing beyond it is.
    w.addVisitor([](ICellPathSegment* segment, const PathSegmentList&, void*) {
        return segment->getDebugName() != "Path (?\?\?) of w1";
    }, nullptr);
    std::vector<std::string> visited;
    w.addVisitor(&record, &visited);
    segmentOf(chain[0])->walk(w);
    EXPECT_EQ(visited.size(), 2u);
}

TEST_F(Segments, ClashesWithRank)
{
    const struct {
        int own, asked;
        bool previewable, clash;
    } rows[] = {
        {2, 1, true, true}, {1, 2, true, true}, {2, 0, true, false},
        {0, 2, true, false}, {2, 2, true, false}, {1, 2, false, false},
    };
    for (const auto& row : rows) {
        // Each row builds a new host, so ranks raised by earlier rows do not build up.
        StubPathHost* h = host("h", "03");
        h->previewable = row.previewable;
        segmentOf(h)->raiseEnergizeRank(row.own);
        EXPECT_EQ(segmentOf(h)->clashesWithRank(row.asked), row.clash) << row.own << "/" << row.asked;
    }
}

TEST_F(Segments, EnergyIsTheTopLooksColourAndRank)
{
    StubPathHost* h = host("h", "03");
    CBasePath* segment = segmentOf(h);
    // Energy, colour and rank all follow the pushed "preview" look. Once it is popped they go back
    // to false, "" and 0.
    segment->pushImageClass("preview", nullptr, nullptr);
    EXPECT_TRUE(segment->isEnergized());
    EXPECT_EQ(h->energizeColour, "gold");
    EXPECT_EQ(segment->getEnergizeRank(), 1);
    EXPECT_EQ(shown(segment->getEndpointImage(Direction::up)), "preview0");
    segment->popImageClass("preview", nullptr);
    EXPECT_FALSE(segment->isEnergized());
    EXPECT_EQ(h->energizeColour, "");
    EXPECT_EQ(segment->getEnergizeRank(), 0);
    EXPECT_EQ(shown(segment->getEndpointImage(Direction::up)), "plain0");
}

TEST_F(Segments, BlockingReplacesTheImageAndDropsPushedLooks)
{
    CBasePath* segment = segmentOf(host("h", "03"));
    segment->pushImageClass("preview", nullptr, nullptr);
    PathEndpointImage* before = segment->getEndpointImage(Direction::up);
    // Blocking replaces the up image with a new object in the plain look. The down side keeps
    // "preview3", and the container still holds just two images.
    segment->setSideUnblocked(Direction::up, false);
    PathEndpointImage* after = segment->getEndpointImage(Direction::up);
    EXPECT_NE(after, before);
    EXPECT_EQ(shown(after), "plain0");
    EXPECT_EQ(shown(segment->getEndpointImage(Direction::down)), "preview3");
    EXPECT_EQ(segment->getEndpointContainer()->getChildCount(), 2u);
    // A blocked side takes no pushed look.
    segment->pushImageClass("silver", nullptr, nullptr);
    EXPECT_EQ(shown(segment->getEndpointImage(Direction::up)), "plain0");
    // A side without an endpoint is never blocked.
    segment->setSideUnblocked(Direction::upRight, false);
    EXPECT_EQ(segment->getBlockedSides().size(), 1u);
}

class Pops : public Segments {
protected:
    // middle "03" with up a cell of its own processor and down one of another.
    void SetUp() override
    {
        // above ("3") and below ("0") each face middle. Only above shares middle's processor.
        middle = host("middle", "03");
        above = host("above", "3");
        below = host("below", "0");
        StubPathHost::join(middle, Direction::up, above);
        StubPathHost::join(middle, Direction::down, below);
        middle->unlockProcessor = &own;
        above->unlockProcessor = &own;
        below->unlockProcessor = &other;
    }
    testsupport::StubUnlockProcessor own;
    testsupport::StubUnlockProcessor other;
    StubPathHost* middle = nullptr;
    StubPathHost* above = nullptr;
    StubPathHost* below = nullptr;
};

TEST_F(Pops, UnusedEndpointsGoExceptTowardsTheSameProcessor)
{
    // The refresh pops middle's down side, which faces the cell of another processor. That leaves
    // path ID "0" and one "endpointburst" effect.
    middle->refreshEndpointImages();
    CBasePath* segment = segmentOf(middle);
    EXPECT_EQ(segment->getPathID().text(), "0");
    EXPECT_EQ(sidesOf(segment), std::vector<int>{0});
    EXPECT_EQ(app.effectsAt.size(), 1u);
    EXPECT_EQ(app.effectsAt[0].name, "endpointburst");
}

TEST_F(Pops, AnIndestructibleCellBlocksTheSideAndKeepsTheDigit)
{
    // An indestructible cell keeps the digit. The down side is blocked and shows plain3, while up
    // keeps its pushed preview0 look.
    middle->kind.indestructible = true;
    CBasePath* segment = segmentOf(middle);
    segment->pushImageClass("preview", nullptr, nullptr);
    segment->popUnusedEndpoints();
    EXPECT_EQ(segment->getPathID().text(), "03");
    EXPECT_EQ(sidesOf(segment), (std::vector<int>{0, 3}));
    EXPECT_EQ(segment->getBlockedSides().count(Direction::down), 1u);
    EXPECT_EQ(shown(segment->getEndpointImage(Direction::down)), "plain3");
    EXPECT_EQ(shown(segment->getEndpointImage(Direction::up)), "preview0");
}

TEST_F(Pops, PopAllTakesEverySide)
{
    CBasePath* segment = segmentOf(middle);
    segment->popAllEndpoints();
    EXPECT_EQ(segment->getPathID().text(), "");
    EXPECT_TRUE(segment->getEndpoints().empty());
}

TEST_F(Segments, AfterANewPathIDThreeUpdatesRelinkAndUnsettledNeighboursStayUnlinked)
{
    StubPathHost* a = host("a", "0");
    StubPathHost* b = host("b", "3");
    StubPathHost::join(a, Direction::up, b);
    CBasePath* sa = segmentOf(a);
    b->unsettled = true;
    sa->setPathID(PathID("0"));
    // A new path ID sets the countdown to 3.
    EXPECT_EQ(sa->getRelinkCountdown(), 3);
    // Updates while the neighbour is unsettled leave the side unlinked. Linking happens on the
    // first update after b settles, and the countdown goes 3, 2, 1, 0.
    sa->update(0.01f);
    EXPECT_EQ(sa->getEndpointImage(Direction::up)->getPartner(), nullptr);
    b->unsettled = false;
    sa->update(0.01f);
    EXPECT_EQ(sa->getEndpointImage(Direction::up)->getPartner(), segmentOf(b)->getEndpointImage(Direction::down));
    sa->update(0.01f);
    sa->update(0.01f);
    EXPECT_EQ(sa->getRelinkCountdown(), 0);
    // An inactive segment does not count down.
    sa->setActive(false);
    // After deactivation, a new path ID still sets 3, but updates do not count down.
    sa->setPathID(PathID("0"));
    sa->update(0.01f);
    EXPECT_EQ(sa->getRelinkCountdown(), 3);
}

TEST_F(Segments, ActivationLinksAndNotifiesDeactivationSignalsAndUnlinks)
{
    // Host a starts inactive, so activating it below is what links and flags the board.
    StubPathHost* a = host("a", "0", false);
    StubPathHost* b = host("b", "3");
    StubPathHost::join(a, Direction::up, b);
    CBasePath* sa = segmentOf(a);
    a->level = level.get();
    level->boardChanged = false;
    // Activation flags boardChanged on the host's level and links at once, before any update. The
    // network notice reaches both hosts on the next update.
    sa->setActive(true);
    EXPECT_TRUE(level->boardChanged);
    EXPECT_NE(sa->getEndpointImage(Direction::up)->getPartner(), nullptr);
    sa->update(0.01f);
    EXPECT_EQ(a->networkNotices, 1);
    EXPECT_EQ(b->networkNotices, 1);

    // The listener derives from sigslot::HasSlots, as connect needs.
    struct Listener : sigslot::HasSlots {
        void onDeactivated(ICellPathSegment* segment) { heard.push_back(segment); }
        std::vector<ICellPathSegment*> heard;
    } listener;
    sa->deactivatedSignal().connect(&listener, &Listener::onDeactivated);
    // Deactivation emits the signal once with sa and clears the partners on both sides.
    sa->setActive(false);
    EXPECT_EQ(listener.heard, std::vector<ICellPathSegment*>{sa});
    EXPECT_EQ(sa->getEndpointImage(Direction::up)->getPartner(), nullptr);
    EXPECT_EQ(segmentOf(b)->getEndpointImage(Direction::down)->getPartner(), nullptr);
}

TEST_F(Segments, ADeactivatedEnergizedSegmentIsRebuilt)
{
    CBasePath* segment = segmentOf(host("h", "03"));
    segment->pushImageClass("preview", nullptr, nullptr);
    // Deactivation clears energy, yet the pushed look stays on the endpoint images.
    segment->setActive(false);
    EXPECT_FALSE(segment->isEnergized());
    EXPECT_EQ(shown(segment->getEndpointImage(Direction::up)), "preview0");
}

TEST_F(Segments, DebugText)
{
    CBasePath* segment = segmentOf(host("h", "03"));
    EXPECT_EQ(segment->getDebugName(), "Path (?\?\?) of h");
    pathClass->attributes.set("name", "straight");
    EXPECT_EQ(segment->getDebugName(), "Path (straight) of h");
    // A segment made without a host gets a fixed anonymous text.
    RefPtr<CBasePath> loose = new CBasePath(pathClass.get());
    EXPECT_EQ(loose->getDebugName(), "Anon Path popping unused endpoints");
}

TEST_F(Segments, PreviewsAndSparklesGoToTheHost)
{
    testsupport::StubUnlockProcessor processor;
    StubPathHost* h = host("h", "03");
    // Previews, their ends and sparkles are all forwarded to the host's counters.
    segmentOf(h)->startPreview(&processor);
    segmentOf(h)->endPreview();
    segmentOf(h)->sparkle();
    EXPECT_EQ(h->previews, std::vector<IUnlockProcessor*>{&processor});
    EXPECT_EQ(h->previewEnds, 1);
    EXPECT_EQ(h->sparkles, 1);
    h->previewable = false;
    // A host that cannot be previewed refuses any rank, here 5.
    EXPECT_FALSE(segmentOf(h)->acceptsRank(5));
}

} // namespace
