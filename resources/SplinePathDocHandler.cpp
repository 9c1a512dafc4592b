/*
 * Adds one spline node to the held path for each "splineNode" element, from its "pos" attribute (a
 * default-constructed vector when absent) and its "sv" attribute (-1 when absent); begin and every
 * other element do nothing.
 */
#include "resources/SplinePathDocHandler.h"

void SplinePathDocHandler::begin(const engine::Params&) {}

void SplinePathDocHandler::startElement(const std::string& name, const engine::Params& attributes)
{
    if (name == "splineNode")
        path_->addNode(new PathNodeSpline(attributes.getVector2f("pos", engine::Vector2<float>()),
                                          attributes.getFloat("sv", -1.0f)));
}
