// Reads motion paths from XML: every "linearPath" or "splinePath" element,
// wherever it stands in the document, becomes a new path whose nodes are its
// "linearNode" / "splineNode" children in document order. The last path of
// each kind stays available from the handler. Elements meant for other
// handlers pushed on it are routed as by any master handler.
#pragma once

#include "engine/MasterDocHandler.h"
#include "engine/RefPtr.h"
#include "resources/LinearPath.h"
#include "resources/SplinePath.h"

class PathDocHandler : public engine::MasterDocHandler {
public:
    void startElement(const std::string& name, const engine::Params& attributes) override;
    void endElement(const std::string& name) override;

    LinearPath* getLinearPath() const { return linearPath_.get(); }
    SplinePath* getSplinePath() const { return splinePath_.get(); }

private:
    RefPtr<LinearPath> linearPath_;
    RefPtr<SplinePath> splinePath_;
};
