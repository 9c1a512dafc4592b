/*
 * Keeps a spline node's shape within -1 .. 1 and writes the node as a splineNode element with pos
 * and sv.
 */
#include "resources/PathNodeSpline.h"

#include "resources/ElementWriter.h"

#include <cmath>

PathNodeSpline::PathNodeSpline(const engine::Vector2<float>& position_, float shape) : PathNode(position_)
{
    setShape(shape);
}

void PathNodeSpline::setShape(float shape)
{
    // NaN fails both comparisons below, so it needs its own case.
    if (std::isnan(shape))
        shape_ = -1.0f;
    else
        shape_ = shape < -1.0f ? -1.0f : shape > 1.0f ? 1.0f : shape;
}

void PathNodeSpline::write(ElementWriter& writer) const
{
    writer.startElement("splineNode");
    writer.pointAttribute("pos", position);
    writer.floatAttribute("sv", shape_);
    writer.endElement();
}
