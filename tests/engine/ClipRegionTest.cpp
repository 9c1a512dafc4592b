/*
 * Checks ClipRegion, which records rectangles with a union, intersect or subtract operation and
 * turns them into a list of non-overlapping rectangles when resolve is called. Table cases fix the
 * exact rectangles and their order for small sequences. The remaining tests compare coverage
 * against a pixel grid, where each operation is applied cell by cell, and require every covered
 * pixel to be hit exactly once. The last tests cover the cache that resolve fills: truncate and
 * add decide whether it is kept or dropped.
 */
#include "engine/ClipRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::ClipRegion;
using R = engine::Rect<int>;

constexpr int Union = ClipRegion::kUnion;
constexpr int Intersect = ClipRegion::kIntersect;
constexpr int Subtract = ClipRegion::kSubtract;

struct ResolveCase {
    std::string name;
    std::vector<ClipRegion::Operation> ops;
    // Empty rectangles are not recorded, so this can be less than ops.size(), as in
    // EmptyIntersectIsIgnored with count 0.
    int count;                 // operations recorded
    std::vector<R> expected;   // resolved rectangles, in order
};

class ClipRegionResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ClipRegionResolve, GivesTheExpectedRectanglesInOrder)
{
    const ResolveCase& c = GetParam();
    ClipRegion region;
    for (const auto& o : c.ops)
        region.add(o.rect, o.op);
    EXPECT_EQ(region.getCount(), c.count);
    // With nothing recorded, the region counts as unclipped.
    EXPECT_EQ(region.isUnclipped(), c.count == 0);
    region.resolve();
    EXPECT_EQ(region.getRectangles(), c.expected);
}

// Far larger than any hole cut from it. Subtracting (10,20,30,40) leaves bands above and below the
// hole, then the left and right pieces beside it.
const R kWide(-50000, -50000, 50000, 50000);

// Rectangles are (left, top, right, bottom) with exclusive right and bottom edges. For example,
// (0,0,10,10) intersected with (5,-5,20,8) gives (5,0,10,8), and rectangles that only touch edges
// overlap in nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipRegionResolve,
    ::testing::Values(
        ResolveCase{"NoOperations", {}, 0, {}},
        ResolveCase{"EmptyIntersectIsIgnored", {{R(5, 5, 5, 20), Intersect}, {R(3, 9, 8, 2), Subtract}}, 0, {}},
        ResolveCase{"FirstIntersectSetsTheRegion", {{R(1, 2, 3, 4), Intersect}}, 1, {R(1, 2, 3, 4)}},
        ResolveCase{"IntersectOfTwo",
                    {{R(0, 0, 10, 10), Intersect}, {R(5, -5, 20, 8), Intersect}}, 2, {R(5, 0, 10, 8)}},
        ResolveCase{"DisjointIntersectsLeaveNothing",
                    {{R(0, 0, 10, 10), Intersect}, {R(20, 20, 30, 30), Intersect}}, 2, {}},
        ResolveCase{"IntersectAfterNothingSetsTheRegionAgain",
                    {{R(0, 0, 10, 10), Intersect}, {R(20, 20, 30, 30), Intersect}, {R(40, 41, 42, 43), Intersect}},
                    3, {R(40, 41, 42, 43)}},
        ResolveCase{"TouchingIntersectLeavesNothing",
                    {{R(0, 0, 10, 10), Intersect}, {R(10, 0, 20, 10), Intersect}}, 2, {}},
        ResolveCase{"SubtractFromItsOwnCopyLeavesNothing",
                    {{R(0, 0, 10, 10), Intersect}, {R(0, 0, 10, 10), Subtract}}, 2, {}},
        ResolveCase{"ExcludeRectangleLeavesFourPiecesAroundTheHole",
                    {{kWide, Intersect}, {R(10, 20, 30, 40), Subtract}}, 2,
                    {R(-50000, -50000, 50000, 20), R(-50000, 40, 50000, 50000),
                     R(-50000, 20, 10, 40), R(30, 20, 50000, 40)}},
        ResolveCase{"SubtractCoveringTheRightHalfLeavesTheLeft",
                    {{R(0, 0, 10, 10), Intersect}, {R(5, -5, 20, 20), Subtract}}, 2, {R(0, 0, 5, 10)}},
        ResolveCase{"SubtractOfATouchingRectangleChangesNothing",
                    {{R(0, 0, 10, 10), Intersect}, {R(10, 0, 20, 10), Subtract}}, 2, {R(0, 0, 10, 10)}},
        ResolveCase{"UntouchedRectanglesStayFirstAndPiecesFollow",
                    {{R(0, 0, 10, 10), Intersect}, {R(0, 4, 10, 6), Subtract}, {R(0, 0, 1, 1), Subtract}}, 3,
                    {R(0, 6, 10, 10), R(0, 1, 10, 4), R(1, 0, 10, 1)}},
        ResolveCase{"SubtractCutsEveryRectangleItOverlaps",
                    {{R(0, 0, 10, 10), Intersect}, {R(0, 4, 10, 6), Subtract}, {R(2, 0, 4, 10), Subtract}}, 3,
                    {R(0, 0, 2, 4), R(4, 0, 10, 4), R(0, 6, 2, 10), R(4, 6, 10, 10)}},
        ResolveCase{"IntersectCutsEveryRectangleAndDropsTheEmptyOnes",
                    {{R(0, 0, 10, 10), Intersect}, {R(0, 4, 10, 6), Subtract}, {R(0, 5, 10, 10), Intersect}}, 3,
                    {R(0, 6, 10, 10)}},
        ResolveCase{"SubtractFromNothingLeavesNothing", {{R(0, 0, 10, 10), Subtract}}, 1, {}},
        ResolveCase{"UnknownOpIsRecordedButIgnored",
                    {{R(0, 0, 10, 10), Intersect}, {R(2, 2, 4, 4), 7}, {R(0, 0, 3, 3), -1}}, 3,
                    {R(0, 0, 10, 10)}},
        ResolveCase{"UnionWithNothingSetsTheRegion", {{R(1, 1, 4, 4), Union}}, 1, {R(1, 1, 4, 4)}},
        ResolveCase{"UnionOfACoveredRectangleAddsNothing",
                    {{R(0, 0, 10, 10), Intersect}, {R(2, 2, 4, 4), Union}}, 2, {R(0, 0, 10, 10)}}),
    [](const ::testing::TestParamInfo<ResolveCase>& info) { return info.param.name; });

// The reference: the same operations applied to a pixel grid.
constexpr int kGridMin = -2;
// The grid spans -2 to 17 on both axes, which covers the 0 to 16 coordinates used below with a
// margin.
constexpr int kGridMax = 18;
constexpr int kGridSize = kGridMax - kGridMin;

using Grid = std::vector<int>;

// Row-major index of pixel (x, y) after shifting both coordinates by kGridMin.
size_t cellIndex(int x, int y) { return static_cast<size_t>((y - kGridMin) * kGridSize + (x - kGridMin)); }
int& at(Grid& g, int x, int y) { return g[cellIndex(x, y)]; }
int at(const Grid& g, int x, int y) { return g[cellIndex(x, y)]; }

// Builds the reference coverage: 1 where a pixel is in the region, 0 elsewhere.
Grid expectedCoverage(const std::vector<ClipRegion::Operation>& ops)
{
    Grid g(kGridSize * kGridSize, 0);
    for (const auto& o : ops) {
        // Empty rectangles change nothing, matching the region, which does not record them.
        if (o.rect.isEmpty())
            continue;
        // Decides whether the region is still empty before this operation; an intersect on an
        // empty region takes the rectangle as the new region.
        bool any = false;
        for (int v : g)
            any = any || v != 0;
        for (int y = kGridMin; y < kGridMax; ++y) {
            for (int x = kGridMin; x < kGridMax; ++x) {
                const bool inside = engine::rectContains(o.rect, x, y);
                int& cell = at(g, x, y);
                if (o.op == Union && inside)
                    cell = 1;
                else if (o.op == Intersect)
                    cell = any ? (cell && inside) : inside;
                else if (o.op == Subtract && inside)
                    cell = 0;
            }
        }
    }
    return g;
}

// Counts how many resolved rectangles cover each pixel, so an overlap shows as 2 and differs from
// the reference's 1.
Grid actualCoverage(const std::vector<R>& rects)
{
    Grid g(kGridSize * kGridSize, 0);
    for (const R& r : rects) {
        EXPECT_FALSE(r.isEmpty());
        // Loop bounds are clamped to the grid, so the wide rectangles of the table cases cannot
        // index outside it.
        for (int y = std::max(r.top, kGridMin); y < std::min(r.bottom, kGridMax); ++y)
            for (int x = std::max(r.left, kGridMin); x < std::min(r.right, kGridMax); ++x)
                ++at(g, x, y);
    }
    return g;
}

// Fails at the first pixel whose count differs from the reference, reporting its coordinates.
void expectCoversEachPixelExactlyOnce(const std::vector<ClipRegion::Operation>& ops)
{
    ClipRegion region;
    for (const auto& o : ops)
        region.add(o.rect, o.op);
    region.resolve();
    const Grid want = expectedCoverage(ops);
    const Grid got = actualCoverage(region.getRectangles());
    for (int y = kGridMin; y < kGridMax; ++y)
        for (int x = kGridMin; x < kGridMax; ++x)
            ASSERT_EQ(at(got, x, y), at(want, x, y))
                << "pixel (" << x << ", " << y << ")";
}

TEST(ClipRegion, UnionOfOverlappingRectanglesCoversEachPixelOnce)
{
    expectCoversEachPixelExactlyOnce({{R(0, 0, 8, 8), Union},
                                      {R(4, 4, 12, 12), Union},
                                      {R(2, 6, 14, 7), Union},
                                      {R(6, -1, 7, 16), Union},
                                      {R(1, 1, 3, 3), Union}});
}

// A union into a hole that was subtracted must fill it without duplicating the pixels still around
// it.
TEST(ClipRegion, UnionAfterSubtractFillsTheHoleOnce)
{
    expectCoversEachPixelExactlyOnce({{R(0, 0, 16, 16), Intersect},
                                      {R(4, 4, 12, 12), Subtract},
                                      {R(2, 2, 14, 14), Union},
                                      {R(8, 0, 9, 16), Subtract},
                                      {R(7, 7, 10, 10), Union}});
}

TEST(ClipRegion, RandomOperationSequencesMatchThePixelGrid)
{
    // A fixed seed makes every run use the same 300 sequences.
    std::mt19937 gen(12345);
    std::uniform_int_distribution<int> coord(0, 16);
    std::uniform_int_distribution<int> opPick(0, 5);  // unions are the most common
    for (int round = 0; round < 300; ++round) {
        std::vector<ClipRegion::Operation> ops;
        // Sequences grow from 1 to 8 operations and then repeat.
        const int n = 1 + round % 8;
        for (int i = 0; i < n; ++i) {
            const int a = coord(gen), b = coord(gen), c = coord(gen), d = coord(gen);
            const int pick = opPick(gen);
            // Picks 0 to 2 give union, 3 and 4 subtract, and 5 intersect.
            const int op = pick < 3 ? Union : (pick < 5 ? Subtract : Intersect);
            ops.push_back({R(std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)), op});
        }
        SCOPED_TRACE("round " + std::to_string(round));
        expectCoversEachPixelExactlyOnce(ops);
        // Stops after the first round with a failing pixel instead of reporting all 300 rounds.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST(ClipRegion, TruncateToTheCurrentCountKeepsTheCache)
{
    ClipRegion region;
    region.add(R(0, 0, 10, 10), Intersect);
    region.add(R(2, 2, 4, 4), Subtract);
    region.resolve();
    const std::vector<R> resolved = region.getRectangles();
    ASSERT_EQ(resolved.size(), 4u);

    // Truncating to the current count of 2 keeps the resolved rectangles.
    region.truncate(2);
    EXPECT_EQ(region.getRectangles(), resolved);
    // A count above the current one leaves the region unchanged.
    region.truncate(5);
    EXPECT_EQ(region.getCount(), 2);
    EXPECT_EQ(region.getRectangles(), resolved);
    region.add(R(3, 3, 3, 9), Subtract);  // empty: not recorded, cache kept
    EXPECT_EQ(region.getCount(), 2);
    EXPECT_EQ(region.getRectangles(), resolved);

    // Dropping an operation discards the cached rectangles until resolve runs again.
    region.truncate(1);
    EXPECT_EQ(region.getCount(), 1);
    EXPECT_TRUE(region.getRectangles().empty());
    region.resolve();
    EXPECT_EQ(region.getRectangles(), std::vector<R>{R(0, 0, 10, 10)});

    // A negative count clears every operation.
    region.truncate(-3);
    EXPECT_EQ(region.getCount(), 0);
    EXPECT_TRUE(region.isUnclipped());
    EXPECT_TRUE(region.getRectangles().empty());
}

TEST(ClipRegion, AddInvalidatesTheCache)
{
    ClipRegion region;
    region.add(R(0, 0, 10, 10), Intersect);
    region.resolve();
    region.add(R(0, 0, 5, 10), Intersect);
    // Adding a recorded operation empties the cached rectangles until the next resolve.
    EXPECT_TRUE(region.getRectangles().empty());
    region.resolve();
    EXPECT_EQ(region.getRectangles(), std::vector<R>{R(0, 0, 5, 10)});
}

} // namespace
