// Reads the "splineNode" elements of a "splinePath" element into its path.
#pragma once

#include "engine/RefPtr.h"
#include "engine/SubDocHandler.h"
#include "resources/SplinePath.h"

class SplinePathDocHandler : public engine::SubDocHandler {
public:
    explicit SplinePathDocHandler(SplinePath* path) : path_(path) {}

    void begin(const engine::Params& attributes) override;
    void startElement(const std::string& name, const engine::Params& attributes) override;

    SplinePath* getPath() const { return path_.get(); }

private:
    RefPtr<SplinePath> path_;
};
