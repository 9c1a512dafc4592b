// Reads the "linearNode" elements of a "linearPath" element into its path.
#pragma once

#include "engine/RefPtr.h"
#include "engine/SubDocHandler.h"
#include "resources/LinearPath.h"

class LinearPathDocHandler : public engine::SubDocHandler {
public:
    explicit LinearPathDocHandler(LinearPath* path) : path_(path) {}

    void begin(const engine::Params& attributes) override;
    void startElement(const std::string& name, const engine::Params& attributes) override;

    LinearPath* getPath() const { return path_.get(); }

private:
    RefPtr<LinearPath> path_;
};
