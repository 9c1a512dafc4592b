/*
 * Adds one linear node per "linearNode" element, at its "pos" attribute or at (0, 0) when that is
 * absent.
 */
#include "resources/LinearPathDocHandler.h"

void LinearPathDocHandler::begin(const engine::Params&) {}

void LinearPathDocHandler::startElement(const std::string& name, const engine::Params& attributes)
{
    if (name == "linearNode")
        path_->addNode(new PathNodeLinear(attributes.getVector2f("pos", engine::Vector2<float>())));
}
