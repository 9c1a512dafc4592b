// Motion paths: linear and spline paths read from XML, their lengths, points,
// segments and closest parameters, the changed signal, and writing them back.

#include "engine/Exception.h"
#include "engine/MemoryWriter.h"
#include "engine/XmlParse.h"
#include "resources/LinearPath.h"
#include "resources/PathDocHandler.h"
#include "resources/SplinePath.h"
#include "resources/XmlElementWriter.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Vec = engine::Vector2<float>;

// Each test gets a fresh temporary directory as the engine's base directory, so the relative name
// that read() writes is the same file it then parses.
class Paths : public testsupport::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
    }

    // Parses the text as a path file and returns the handler with its paths.
    RefPtr<PathDocHandler> read(const std::string& xml)
    {
        // Every call writes the same name, so a second read() in one test replaces the file
        // written by the first.
        dir.write("path.xml", xml);
        RefPtr<PathDocHandler> handler = new PathDocHandler;
        // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions
        // returning void: a failed parse is reported and the handler is still returned.
        EXPECT_TRUE(engine::parseXmlWithReport("path.xml", handler.get()));
        return handler;
    }

    testsupport::TempDir dir;
};

// Receiver for a path's changed signal; count is the number of emissions seen since it was
// connected.
class ChangeCounter : public sigslot::HasSlots {
public:
    void onChanged() { ++count; }
    int count = 0;
};

// Vec comparison is exact, so float results are checked one component at a time within the
// tolerance, and the label names the case in any failure message.
void expectNear(const Vec& actual, const Vec& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

bool isFinite(const Vec& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The three node positions of the corner path, printed if the node count check fails.
const char* const kCorner = "(0, 0), (10, 0), (10, 10)";

} // namespace

TEST_F(Paths, LinearPathFromXml)
{
    // The unrelated <other> element is skipped, and the spaces around the numbers in ' 10 , 0 '
    // are accepted.
    RefPtr<PathDocHandler> h = read("<doc><other a='1'/>"
                                    "<linearPath><linearNode pos='0,0'/><linearNode pos=' 10 , 0 '/>"
                                    "<linearNode pos='10,10'/></linearPath></doc>");
    LinearPath* path = h->getLinearPath();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(h->getSplinePath(), nullptr);
    ASSERT_EQ(path->getNodeCount(), 3) << kCorner;
    // Two legs of 10 each. Segment i runs from node i to node i + 1, so the last node's segment
    // has length 0.
    EXPECT_FLOAT_EQ(path->getLength(), 20.0f);
    EXPECT_FLOAT_EQ(path->getSegmentLength(0), 10.0f);
    EXPECT_FLOAT_EQ(path->getSegmentLength(1), 10.0f);
    EXPECT_FLOAT_EQ(path->getSegmentLength(2), 0.0f);

    struct Case {
        float t;
        Vec point;
        int segment;
    };
    // t is a fraction of the whole length: 0.75 is 15 of 20 units, 5 past the corner, so (10, 5).
    // A t outside [0, 1] is clamped to the ends. segmentAt counts from 1 here: the first leg,
    // including the corner at 0.5, is 1, and the second leg up to the end is 2.
    const Case cases[] = {
        {0.0f, Vec(0, 0), 1},   {0.25f, Vec(5, 0), 1}, {0.5f, Vec(10, 0), 1},  {0.75f, Vec(10, 5), 2},
        {1.0f, Vec(10, 10), 2}, {-3.0f, Vec(0, 0), 1}, {4.0f, Vec(10, 10), 2},
    };
    for (const Case& c : cases) {
        expectNear(path->pointAt(c.t), c.point, 1e-5f, "pointAt " + std::to_string(c.t));
        EXPECT_EQ(path->segmentAt(c.t), c.segment) << "segmentAt " << c.t;
    }
    // (12, 3) is 2 from (10, 3) on the second leg and about 3.6 from the corner, so the answer is
    // (10 + 3) / 20 = 0.65.
    EXPECT_NEAR(path->closestParameter(Vec(10, 0)), 0.5f, 1e-5f);
    EXPECT_NEAR(path->closestParameter(Vec(12, 3)), 0.65f, 1e-5f);
    // From a million units away, every point of the second leg is equally far in float precision;
    // the expected answer is exactly the path's end.
    EXPECT_EQ(path->closestParameter(Vec(1e6f, 0)), 1.0f);
    EXPECT_EQ(path->getNodePosition(2), Vec(10, 10));
    // Indices outside 0..count-1 give the zero vector and a null node rather than an error.
    EXPECT_EQ(path->getNodePosition(3), Vec());
    EXPECT_EQ(path->getNodePosition(-1), Vec());
    EXPECT_EQ(path->getNode(3), nullptr);
}

TEST_F(Paths, SplineWithCornerShapesIsThePolyline)
{
    // sv='0' makes each node a corner, so the curve is the straight polyline of the linear test
    // and the same lengths and points hold.
    RefPtr<PathDocHandler> h = read("<splinePath><splineNode pos='0,0' sv='0'/><splineNode pos='10,0' sv='0'/>"
                                    "<splineNode pos='10,10' sv='0'/></splinePath>");
    SplinePath* path = h->getSplinePath();
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->getNodeCount(), 3);
    EXPECT_NEAR(path->getLength(), 20.0f, 1e-4f);
    EXPECT_NEAR(path->getSegmentLength(0), 10.0f, 1e-4f);
    EXPECT_EQ(path->getSegmentLength(2), 0.0f);
    expectNear(path->pointAt(0.0f), Vec(0, 0), 1e-5f, "start");
    expectNear(path->pointAt(0.5f), Vec(10, 0), 1e-4f, "middle node");
    expectNear(path->pointAt(1.0f), Vec(10, 10), 1e-5f, "end");
    // Within a sample of the arc-length table the spacing is only close to even.
    expectNear(path->pointAt(0.25f), Vec(5, 0), 0.3f, "quarter");
    expectNear(path->pointAt(0.75f), Vec(10, 5), 0.3f, "three quarters");
    // The spline counts segments from 0, unlike the linear path: the first leg is 0, the second is
    // 1, and t = 1 gives the last node's index, 2.
    EXPECT_EQ(path->segmentAt(0.25f), 0);
    EXPECT_EQ(path->segmentAt(0.75f), 1);
    EXPECT_EQ(path->segmentAt(1.0f), 2);
    EXPECT_EQ(path->segmentAt(0.0f), 0);
    EXPECT_NEAR(path->closestParameter(Vec(10, 0)), 0.5f, 1e-5f);
    expectNear(path->pointInSegment(0.5f, 1), Vec(10, 5), 0.3f, "half of the second segment");
    // For t at 0 or 1 the path's own ends come back, whatever segment is asked for: segment 1
    // starts at (10, 0), yet t = 0 gives (0, 0).
    expectNear(path->pointInSegment(0.0f, 1), Vec(0, 0), 1e-5f, "start of the segment gives the first node");
    expectNear(path->pointInSegment(1.0f, 0), Vec(10, 10), 1e-5f, "end gives the last node");
}

TEST_F(Paths, SplineNodeWithoutShapePassesThroughIt)
{
    // With no sv attribute, each shape stays at its default of -1, and the curve passes through
    // every node.
    RefPtr<PathDocHandler> h = read("<splinePath><splineNode pos='0,0'/><splineNode pos='40,30'/>"
                                    "<splineNode pos='80,0'/><splineNode pos='120,30'/></splinePath>");
    SplinePath* path = h->getSplinePath();
    ASSERT_EQ(path->getNodeCount(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* node = dynamic_cast<PathNodeSpline*>(path->getNode(i));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getShape(), -1.0f);
        // evaluate takes a parameter counted in nodes, so an integer i lands on node i;
        // arcTable[0] holds that node's fraction of the whole length, the value pointAt takes.
        expectNear(path->evaluate(static_cast<float>(i)), node->position, 1e-4f, "node " + std::to_string(i));
        // The point at the fraction of the length where the node lies is the node.
        expectNear(path->pointAt(node->arcTable[0]), node->position, 1e-3f, "pointAt node " + std::to_string(i));
    }
    // Longer than the chords between the nodes, as a curve through them is.
    EXPECT_GT(path->getLength(), 150.0f);
    // The chords are three 3-4-5 triangles scaled by ten, 50 each and 150 in all; the bounds leave
    // room for the bulge of the curve.
    EXPECT_LT(path->getLength(), 180.0f);
    // Points are spread evenly along the curve (along the middle segment,
    // which has no hook, chords stand for arcs).
    const float first = dynamic_cast<PathNodeSpline*>(path->getNode(1))->arcTable[0];
    const float last = dynamic_cast<PathNodeSpline*>(path->getNode(2))->arcTable[0];
    float previous = 0.0f;
    Vec before = path->pointAt(first);
    // Ten equal parameter steps from node 1 to node 2. Each chord step is compared with the one
    // before it, so the first step only sets the reference.
    for (int i = 1; i <= 10; ++i) {
        const Vec p = path->pointAt(first + (last - first) * static_cast<float>(i) / 10.0f);
        const float step = std::hypot(p.x - before.x, p.y - before.y);
        if (i > 1) {
            EXPECT_NEAR(step, previous, 0.05f * previous) << "step " << i;
        }
        previous = step;
        before = p;
    }
    // Ten even steps must add up to the middle segment's length, within 5%.
    EXPECT_NEAR(previous * 10.0f, path->getSegmentLength(1), 0.05f * path->getSegmentLength(1));
}

TEST_F(Paths, ApproximatingShapePassesNearTheNode)
{
    // Only node 1 has sv='1'; the outer nodes keep the default of -1.
    RefPtr<PathDocHandler> h = read("<splinePath><splineNode pos='0,0'/><splineNode pos='50,50' sv='1'/>"
                                    "<splineNode pos='100,0'/></splinePath>");
    // The nodes are mirror images about x = 50, so the point at node 1 keeps x = 50, while the
    // shape pulls it well below the node's y of 50.
    const Vec atNode = h->getSplinePath()->evaluate(1.0f);
    EXPECT_NEAR(atNode.x, 50.0f, 1e-3f);
    EXPECT_LT(atNode.y, 45.0f);
    EXPECT_GT(atNode.y, 10.0f);
}

TEST_F(Paths, OneNodeSplineHasNoLength)
{
    // A single node: the length is 0, every t gives the node, and any query point maps to
    // parameter 0.
    RefPtr<PathDocHandler> h = read("<splinePath><splineNode pos='7,9' sv='0.5'/></splinePath>");
    SplinePath* path = h->getSplinePath();
    EXPECT_EQ(path->getLength(), 0.0f);
    for (float t : {0.0f, 0.3f, 1.0f})
        EXPECT_EQ(path->pointAt(t), Vec(7, 9));
    EXPECT_EQ(path->closestParameter(Vec(0, 0)), 0.0f);
}

TEST_F(Paths, ChangedIsEmittedOncePerNodeChange)
{
    // Each change that takes effect emits changed once, and the length is already up to date right
    // after it.
    RefPtr<LinearPath> path = new LinearPath;
    ChangeCounter counter;
    path->changed.connect(&counter, &ChangeCounter::onChanged);
    path->addNode(new PathNodeLinear(Vec(0, 0)));
    EXPECT_EQ(counter.count, 1);
    path->addNode(new PathNodeLinear(Vec(3, 4)));
    EXPECT_EQ(counter.count, 2);
    // (0, 0) to (3, 4) is 5; moving node 1 to (6, 8) doubles the length to 10.
    EXPECT_FLOAT_EQ(path->getLength(), 5.0f);
    path->setNodePosition(1, 6, 8);
    EXPECT_EQ(counter.count, 3);
    EXPECT_FLOAT_EQ(path->getLength(), 10.0f);
    // With two nodes, indices 2 and -1, and removal of index 5, are all out of range.
    path->setNodePosition(2, 1, 1);
    path->setNodePosition(-1, 1, 1);
    path->removeNode(5);
    EXPECT_EQ(counter.count, 3) << "changes of nodes that do not exist emit nothing";
    path->removeNode(0);
    EXPECT_EQ(counter.count, 4);
    // After node 0 is removed one node is left, so the length is 0. An emptied path answers
    // pointAt with the zero vector.
    EXPECT_EQ(path->getLength(), 0.0f);
    path->clearNodes();
    EXPECT_EQ(counter.count, 5);
    EXPECT_EQ(path->getNodeCount(), 0);
    EXPECT_EQ(path->pointAt(0.5f), Vec());
}

TEST_F(Paths, ReadingEmitsOncePerNodeAndOnceAtTheEnd)
{
    // The handler updates each path when its element ends; a receiver connected
    // to a path as soon as it exists sees every change.
    class Watcher : public PathDocHandler {
    public:
        void startElement(const std::string& name, const engine::Params& attributes) override
        {
            PathDocHandler::startElement(name, attributes);
            // Connecting right after the base has handled the splinePath start tag means the
            // receiver sees the node additions that follow.
            if (name == "splinePath")
                getSplinePath()->changed.connect(&counter, &ChangeCounter::onChanged);
        }
        ChangeCounter counter;
    };
    dir.write("p.xml", "<splinePath><splineNode pos='0,0'/><splineNode pos='1,0'/><splineNode pos='2,2'/></splinePath>");
    RefPtr<Watcher> watcher = new Watcher;
    ASSERT_TRUE(engine::parseXmlWithReport("p.xml", watcher.get()));
    // Three nodes give three emissions, and the end of the path element gives one more: 4.
    EXPECT_EQ(watcher->counter.count, 4);
}

TEST_F(Paths, WrongNodeKindIsRefused)
{
    RefPtr<LinearPath> path = new LinearPath;
    // A linear path throws when given a spline node and is left with no nodes.
    EXPECT_THROW(path->addNode(new PathNodeSpline(Vec(1, 1), 0.0f)), engine::Exception);
    EXPECT_EQ(path->getNodeCount(), 0);
}

TEST_F(Paths, CoincidentNodesAndZeroLengthSegmentsGiveFiniteResults)
{
    // All nodes in one place. (A spline's curve is pulled towards (0, 0) by
    // the control points beyond its ends, so only there does it stay put.)
    RefPtr<PathDocHandler> h = read("<doc><linearPath><linearNode pos='5,5'/><linearNode pos='5,5'/>"
                                    "<linearNode pos='5,5'/></linearPath>"
                                    "<splinePath><splineNode pos='0,0'/><splineNode pos='0,0'/>"
                                    "<splineNode pos='0,0' sv='1'/></splinePath></doc>");
    // Both kinds go through the shared Path interface, so one set of checks covers them.
    Path* paths[] = {h->getLinearPath(), h->getSplinePath()};
    for (Path* path : paths) {
        const Vec node = path->getNodePosition(0);
        EXPECT_EQ(path->getLength(), 0.0f);
        // Whatever t is, the point is the node, and segmentAt stays non-negative.
        for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
            EXPECT_EQ(path->pointAt(t), node) << t;
            EXPECT_GE(path->segmentAt(t), 0);
        }
        EXPECT_EQ(path->closestParameter(node), 0.0f);
    }
    // The zero vector, which is also where these spline nodes lie.
    EXPECT_EQ(h->getSplinePath()->pointInSegment(0.5f, 0), Vec());

    // A repeated node inside a longer path.
    h = read("<doc><linearPath><linearNode pos='0,0'/><linearNode pos='10,0'/><linearNode pos='10,0'/>"
             "<linearNode pos='10,10'/></linearPath>"
             "<splinePath><splineNode pos='0,0'/><splineNode pos='10,0'/><splineNode pos='10,0'/>"
             "<splineNode pos='10,10'/></splinePath></doc>");
    // A braced list needs a single element type, hence the casts to Path*.
    for (Path* path : {static_cast<Path*>(h->getLinearPath()), static_cast<Path*>(h->getSplinePath())}) {
        EXPECT_TRUE(std::isfinite(path->getLength()));
        // 101 samples: t = 0, 0.01, ..., 1.
        for (int i = 0; i <= 100; ++i)
            EXPECT_TRUE(isFinite(path->pointAt(static_cast<float>(i) / 100.0f))) << i;
    }
    // t = 0.5 is 10 of 20 units, exactly at the repeated node.
    expectNear(h->getLinearPath()->pointAt(0.5f), Vec(10, 0), 1e-5f, "the repeated node");
    SplinePath* spline = h->getSplinePath();
    // All three segments, including the zero-length one between the repeated nodes.
    for (int s = 0; s < 3; ++s)
        for (float t : {0.1f, 0.5f, 0.9f})
            EXPECT_TRUE(isFinite(spline->pointInSegment(t, s))) << s << " " << t;
}

TEST_F(Paths, ShapesAreKeptWithinTheirRange)
{
    // A default node has shape -1; setShape clamps to [-1, 1] and turns NaN into -1.
    PathNodeSpline node;
    EXPECT_EQ(node.getShape(), -1.0f);
    node.setShape(4.0f);
    EXPECT_EQ(node.getShape(), 1.0f);
    node.setShape(-9.0f);
    EXPECT_EQ(node.getShape(), -1.0f);
    node.setShape(std::nanf(""));
    EXPECT_EQ(node.getShape(), -1.0f);
}

TEST_F(Paths, WrittenPathsReadBackTheSame)
{
    RefPtr<LinearPath> linear = new LinearPath;
    // Values such as 1e-7 and 123456.78 check that the written text keeps enough digits for
    // positions to read back exactly, since the comparisons below use ==.
    linear->addNode(new PathNodeLinear(Vec(0.1f, -3)));
    linear->addNode(new PathNodeLinear(Vec(1e-7f, 123456.78f)));
    RefPtr<SplinePath> spline = new SplinePath;
    spline->addNode(new PathNodeSpline(Vec(1, 2), -1.0f));
    spline->addNode(new PathNodeSpline(Vec(3.25f, 4), 0.3f));
    spline->addNode(new PathNodeSpline(Vec(5, -6), 1.0f));

    XmlElementWriter writer;
    writer.startElement("paths");
    linear->write(writer);
    spline->write(writer);
    writer.endElement();
    // rfind at position 0 is a prefix test. Nested elements are indented two spaces per level, and
    // positions are written as "x,y".
    EXPECT_EQ(writer.getText().rfind("<paths>\n  <linearPath>\n    <linearNode pos=\"0.1,-3\"/>\n", 0), 0u)
        << writer.getText();
    RefPtr<engine::MemoryWriter> bytes = new engine::MemoryWriter;
    ASSERT_TRUE(writer.writeTo(bytes.get()));
    // writeTo passes on exactly the text that getText shows.
    EXPECT_EQ(bytes->data(), writer.getText());

    RefPtr<PathDocHandler> h = read(writer.getText());
    LinearPath* l = h->getLinearPath();
    SplinePath* s = h->getSplinePath();
    ASSERT_EQ(l->getNodeCount(), 2);
    ASSERT_EQ(s->getNodeCount(), 3);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(l->getNodePosition(i), linear->getNodePosition(i)) << i;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s->getNodePosition(i), spline->getNodePosition(i)) << i;
        EXPECT_EQ(dynamic_cast<PathNodeSpline*>(s->getNode(i))->getShape(),
                  dynamic_cast<PathNodeSpline*>(spline->getNode(i))->getShape());
    }
    // Positions and shapes read back exactly, so the recomputed length equals the original with no
    // tolerance.
    EXPECT_EQ(s->getLength(), spline->getLength());
}
