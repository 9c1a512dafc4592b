// Reads a particle file: the root "particleSystem" element and its
// "particleStream" elements, whose child elements set the fields of their
// stream. Unknown elements and attributes are ignored. The result is the
// handler's system definition.
#pragma once

#include "engine/BaseDocHandler.h"
#include "engine/RefPtr.h"
#include "resources/ParticleSystemDef.h"

class ParticleSystemDocHandler : public engine::BaseDocHandler {
public:
    ~ParticleSystemDocHandler() override = default;

    void startElement(const std::string& name, const engine::Params& attributes) override;
    void endElement(const std::string& name) override;

    // Null until a "particleSystem" element was read.
    ParticleSystemDef* getSystemDef() const { return system_.get(); }
    ParticleStreamDef* getCurrentStream() const { return stream_.get(); }

protected:
    virtual void beginStream(const engine::Params& attributes);
    virtual void beginSystem(const engine::Params& attributes);
    virtual void addOpacityKey(const engine::Params& attributes);

private:
    void readStreamElement(const std::string& name, const engine::Params& attributes);

    RefPtr<ParticleStreamDef> stream_;
    RefPtr<ParticleSystemDef> system_;
};
