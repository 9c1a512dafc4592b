/*
 * Evaluates an X-spline over the path's nodes and maps fractions of the path's length to points on
 * it. evaluate blends four control points around u with weights shaped by the two nodes that bound
 * u, and controlPoint gives the origin for indices outside the node list. computeLength samples
 * evaluate at steps of 0.1 in u, stores each segment's length and fills every node's arcTable with
 * the running fraction of the total length at those samples. pointAt, pointInSegment and segmentAt
 * search those tables and interpolate linearly in u between neighbouring samples, so computeLength
 * has to run again after the nodes change.
 */
#include "resources/SplinePath.h"

#include "resources/EffectMath.h"
#include "resources/ElementWriter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSamples = PathNodeSpline::kArcSamples;

// The X-spline blending functions.
float blendG(float x, float q, float p)
{
    const float x2 = x * x, x3 = x2 * x, x4 = x3 * x, x5 = x4 * x;
    return q * x + 2.0f * q * x2 + (10.0f - 12.0f * q - p) * x3 + (2.0f * p + 14.0f * q - 15.0f) * x4 +
           (6.0f - 5.0f * q - p) * x5;
}

float blendH(float x, float q)
{
    const float x2 = x * x, x4 = x2 * x2, x5 = x4 * x;
    return q * x + 2.0f * q * x2 - 2.0f * q * x4 - q * x5;
}

} // namespace

engine::Vector2<float> SplinePath::controlPoint(int32_t index) const
{
    return isNodeIndex(index) ? nodes_[static_cast<std::size_t>(index)]->position : engine::Vector2<float>();
}

engine::Vector2<float> SplinePath::evaluate(float u) const
{
    const int32_t n = getNodeCount();
    if (n == 0)
        return engine::Vector2<float>();
    // Written as a negated comparison so that a NaN u also returns the last node; u is in [0, n -
    // 1) after this and the next check.
    if (!(u < static_cast<float>(n - 1)))
        return nodes_.back()->position;
    if (u < 0.0f)
        return nodes_.front()->position;

    // Segment i runs from node i to node i + 1, and its blend uses control points k = i - 1
    // through i + 2.
    const int32_t i = static_cast<int32_t>(std::floor(u));
    const int32_t k = i - 1;
    const float s1 = nodes_[static_cast<std::size_t>(i)]->getShape();
    const float s2 = nodes_[static_cast<std::size_t>(i) + 1]->getShape();
    // A positive shape widens the blend around its node; a negative one gives q > 0, which brings
    // in the blendH terms and pulls the curve through the node.
    const float s1p = std::max(s1, 0.0f), q1 = std::max(-s1 / 2.0f, 0.0f);
    const float s2p = std::max(s2, 0.0f), q2 = std::max(-s2 / 2.0f, 0.0f);

    const float fk = static_cast<float>(k);
    const float t0 = fk + 1.0f + s1p, t1 = fk + 2.0f + s2p;
    const float t2 = fk + 1.0f - s1p, t3 = fk + 2.0f - s2p;
    const float d0 = fk - t0, d1 = fk + 1.0f - t1, d2 = fk + 2.0f - t2, d3 = fk + 3.0f - t3;

    float a0 = 0.0f;
    if (u <= t0)
        a0 = blendG((u - t0) / d0, q1, 2.0f * d0 * d0);
    else if (q1 > 0.0f)
        a0 = blendH((u - t0) / d0, q1);
    // With both shapes 0 and u = i, a1 = blendG(1, 0, 2) = 1 and the other weights are 0, so the
    // result is node i exactly.
    const float a1 = blendG((u - t1) / d1, q2, 2.0f * d1 * d1);
    const float a2 = blendG((u - t2) / d2, q1, 2.0f * d2 * d2);
    float a3 = 0.0f;
    if (u >= t3)
        a3 = blendG((u - t3) / d3, q2, 2.0f * d3 * d3);
    else if (q2 > 0.0f)
        a3 = blendH((u - t3) / d3, q2);

    const float sum = a0 + a1 + a2 + a3;
    // A weight sum near zero cannot be divided by, so node i stands for the point.
    if (!(std::fabs(sum) > 1e-12f))
        return nodes_[static_cast<std::size_t>(i)]->position;
    const engine::Vector2<float> point =
        controlPoint(k) * a0 + controlPoint(k + 1) * a1 + controlPoint(k + 2) * a2 + controlPoint(k + 3) * a3;
    return point / sum;
}

float SplinePath::segmentArcLength(int32_t index) const
{
    float total = 0.0f;
    engine::Vector2<float> prev = evaluate(static_cast<float>(index));
    for (int j = 1; j < kSamples; ++j) {
        // Samples lie 0.1 apart in u; each chord between neighbouring samples adds to the total.
        const engine::Vector2<float> p = evaluate(static_cast<float>(index) + static_cast<float>(j) * 0.1f);
        total += effects::distanceBetween(prev, p);
        prev = p;
    }
    return total;
}

float SplinePath::computeLength()
{
    const int32_t n = getNodeCount();
    // With no nodes there is nothing to sample or fill.
    if (n < 1)
        return 0.0f;
    float total = 0.0f;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const float length = segmentArcLength(i);
        nodes_[static_cast<std::size_t>(i)]->segmentLength = length;
        total += length;
    }
    PathNodeSpline& last = *nodes_.back();
    last.segmentLength = 0.0f;
    std::fill(std::begin(last.arcTable), std::end(last.arcTable), 0.0f);
    // The last node's table holds 1 at its start, so the searches in pointAt and pointInSegment
    // always have an end value to stop at.
    last.arcTable[0] = 1.0f;
    if (n < 2)
        return total;

    // Nodes that all lie in one place give no fractions to spread t over.
    const bool spread = total > 0.0f && std::isfinite(total);
    // One running distance from u = 0 covers every segment, so each entry is a fraction of the
    // whole path rather than of its segment.
    engine::Vector2<float> prev = evaluate(0.0f);
    float acc = 0.0f;
    for (int32_t i = 0; i + 1 < n; ++i) {
        PathNodeSpline& node = *nodes_[static_cast<std::size_t>(i)];
        for (int j = 0; j < kSamples; ++j) {
            const engine::Vector2<float> p = evaluate(static_cast<float>(i) + static_cast<float>(j) * 0.1f);
            acc += effects::distanceBetween(p, prev);
            node.arcTable[j] = spread ? acc / total : 0.0f;
            prev = p;
        }
    }
    return total;
}

float SplinePath::getSegmentLength(int32_t index) const
{
    return isNodeIndex(index) ? nodes_[static_cast<std::size_t>(index)]->segmentLength : 0.0f;
}

engine::Vector2<float> SplinePath::pointAt(float t) const
{
    if (nodes_.empty())
        return engine::Vector2<float>();
    if (!(t > 0.0f) || !(length_ > 0.0f))
        return nodes_.front()->position;
    if (t >= 1.0f)
        return nodes_.back()->position;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const float* table = nodes_[i]->arcTable;
        for (int j = 0; j < kSamples; ++j) {
            const float b = table[j];
            if (t > b)
                continue;
            // The first entry of a table that reaches t is the node itself, so that node's
            // position is returned.
            if (j == 0)
                return nodes_[i]->position;
            const float a = table[j - 1];
            // Interpolates in u between samples j - 1 and j; with a = 0.2 at j = 3, b = 0.3 and t
            // = 0.25 on node 0 this gives u = 0.3 + 0.05 = 0.35.
            const float u = (static_cast<float>(i) + static_cast<float>(j - 1) * 0.1f) + ((t - a) / (b - a)) * 0.1f;
            return evaluate(u);
        }
    }
    return nodes_.back()->position;
}

engine::Vector2<float> SplinePath::pointInSegment(float t, int32_t segment) const
{
    const int32_t n = getNodeCount();
    if (n == 0)
        return engine::Vector2<float>();
    // Any t that is not above zero, a negative segment or a path with no length gives the first
    // node.
    if (!(t > 0.0f) || segment < 0 || !(length_ > 0.0f))
        return nodes_.front()->position;
    if (t >= 1.0f || segment > n - 2)
        return nodes_.back()->position;
    const float* table = nodes_[static_cast<std::size_t>(segment)]->arcTable;
    const float b0 = table[0];
    // The segment's fractions run from its own first entry to the next node's first entry, which
    // is 1 for the segment that ends on the last node.
    const float b1 = nodes_[static_cast<std::size_t>(segment) + 1]->arcTable[0];
    // A segment of no length: its start stands for all of it.
    if (!(b1 > b0))
        return nodes_[static_cast<std::size_t>(segment)]->position;
    float previous = 0.0f;
    for (int j = 0; j < kSamples; ++j) {
        // Rescales to the segment: with b0 = 0.2, b1 = 0.6 and an entry of 0.4, f = 0.5.
        const float f = (table[j] - b0) / (b1 - b0);
        if (t <= f) {
            if (j == 0)
                return nodes_[static_cast<std::size_t>(segment)]->position;
            const float u = (static_cast<float>(segment) + static_cast<float>(j - 1) * 0.1f) +
                            ((t - previous) / (f - previous)) * 0.1f;
            return evaluate(u);
        }
        previous = f;
    }
    // A t above every rescaled sample ends at the segment's end node.
    return nodes_[static_cast<std::size_t>(segment) + 1]->position;
}

int32_t SplinePath::segmentAt(float t) const
{
    const int32_t n = getNodeCount();
    if (!(t > 0.0f) || !(length_ > 0.0f))
        return 0;
    if (t >= 1.0f)
        return n - 1;
    // The first node whose table reaches t is returned; a t beyond every entry gives the last
    // node.
    for (int32_t i = 0; i < n; ++i) {
        const float* table = nodes_[static_cast<std::size_t>(i)]->arcTable;
        for (int j = 0; j < kSamples; ++j)
            if (table[j] >= t)
                return i;
    }
    return n - 1;
}

void SplinePath::write(ElementWriter& writer) const
{
    // Each node writes its own element inside this one, in node order.
    writer.startElement("splinePath");
    for (const auto& node : nodes_)
        node->write(writer);
    writer.endElement();
}
