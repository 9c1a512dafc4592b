/*
 * Treats the path as straight segments between consecutive nodes. A position is a fraction of the
 * stored length, so each segment takes a share in proportion to its own length.
 */
#include "resources/LinearPath.h"

#include "resources/EffectMath.h"
#include "resources/ElementWriter.h"

#include <cmath>

namespace {

float clampUnit(float t)
{
    return t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
}

} // namespace

float LinearPath::computeLength()
{
    float total = 0.0f;
    for (std::size_t i = 1; i < nodes_.size(); ++i)
        total += effects::distanceBetween(nodes_[i - 1]->position, nodes_[i]->position);
    return total;
}

float LinearPath::getSegmentLength(int32_t index) const
{
    if (!isNodeIndex(index) || !isNodeIndex(index + 1))
        return 0.0f;
    return effects::distanceBetween(nodes_[static_cast<std::size_t>(index)]->position,
                                     nodes_[static_cast<std::size_t>(index) + 1]->position);
}

engine::Vector2<float> LinearPath::pointAt(float t) const
{
    if (nodes_.empty())
        return engine::Vector2<float>();
    // Negated so that a zero or NaN length returns the first node instead of dividing by it.
    if (!(length_ > 0.0f))
        return nodes_.front()->position;
    t = clampUnit(t);
    float acc = 0.0f;
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
        const engine::Vector2<float>& a = nodes_[i - 1]->position;
        const engine::Vector2<float>& b = nodes_[i]->position;
        // Segments of 3 and 1 over a length of 4 take fractions 0.75 and 0.25; t = 0.9 lands 0.15
        // / 0.25, or 60%, along the second.
        const float f = effects::distanceBetween(a, b) / length_;
        // A segment of no length holds no point of its own.
        if (f > 0.0f && t <= acc + f)
            return a + (b - a) * ((t - acc) / f);
        acc += f;
    }
    return nodes_.back()->position;
}

int32_t LinearPath::segmentAt(float t) const
{
    if (!(length_ > 0.0f))
        return 0;
    t = clampUnit(t);
    float acc = 0.0f;
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
        acc += effects::distanceBetween(nodes_[i - 1]->position, nodes_[i]->position) / length_;
        // Returns i, the node that ends the segment, so the first segment is 1.
        if (t <= acc)
            return static_cast<int32_t>(i);
    }
    // Reached when the summed fractions stay below t.
    return static_cast<int32_t>(nodes_.size()) - 1;
}

void LinearPath::write(ElementWriter& writer) const
{
    writer.startElement("linearPath");
    for (const auto& node : nodes_)
        node->write(writer);
    writer.endElement();
}
