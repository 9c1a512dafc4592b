/*
 * Turns linearPath and splinePath elements into path objects. startElement creates the path and
 * pushes a child handler that fills it with nodes. endElement takes the path back from that
 * handler and updates it once all its children have been read.
 */
#include "resources/PathDocHandler.h"

#include "resources/LinearPathDocHandler.h"
#include "resources/SplinePathDocHandler.h"

void PathDocHandler::startElement(const std::string& name, const engine::Params& attributes)
{
    if (name == "linearPath") {
        // When handleInclude takes the element, no path is created here.
        if (handleInclude(name, attributes))
            return;
        linearPath_ = new LinearPath;
        pushAndStart(name, new LinearPathDocHandler(linearPath_.get()), attributes);
    } else if (name == "splinePath") {
        if (handleInclude(name, attributes))
            return;
        splinePath_ = new SplinePath;
        pushAndStart(name, new SplinePathDocHandler(splinePath_.get()), attributes);
    } else {
        MasterDocHandler::startElement(name, attributes);
    }
}

void PathDocHandler::endElement(const std::string& name)
{
    // The path is read from the top handler before the base class handles the end tag.
    // dynamic_cast gives null when the top handler is of another kind, and then nothing is
    // updated.
    RefPtr<Path> ended;
    if (name == "linearPath") {
        if (auto* handler = dynamic_cast<LinearPathDocHandler*>(getTopHandler()))
            ended = handler->getPath();
    } else if (name == "splinePath") {
        if (auto* handler = dynamic_cast<SplinePathDocHandler*>(getTopHandler()))
            ended = handler->getPath();
    }
    MasterDocHandler::endElement(name);
    // Runs after the node children were added, so the length covers the whole path.
    if (ended)
        ended->update();
}
