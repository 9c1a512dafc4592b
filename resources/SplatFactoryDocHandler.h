// Reads a splat file ("splats" with one "splat" element per definition) into
// a splat factory; each "splinePath" inside a splat is read by a spline path
// handler.
#pragma once

#include "engine/RefPtr.h"
#include "engine/SubDocHandler.h"
#include "resources/SplatFactory.h"
#include "resources/SplinePathDocHandler.h"

#include <string>

class SplatFactoryDocHandler : public engine::SubDocHandler {
public:
    explicit SplatFactoryDocHandler(SplatFactory* factory);
    ~SplatFactoryDocHandler() override = default;

    // The root "splats": its "defaultTheme" list joins the factory's.
    void begin(const engine::Params& attributes) override;
    void startElement(const std::string& name, const engine::Params& attributes) override;
    void endElement(const std::string& name) override;

    // A new definition with the values every splat starts from.
    virtual void startSplat(const std::string& name, const engine::Params& attributes);

private:
    void readResource(const engine::Params& attributes);

    RefPtr<SplatFactory::SplatDefinition> current_;
    RefPtr<SplatFactory> factory_;
    RefPtr<SplinePathDocHandler> pathHandler_;
    std::string currentName_;
};
