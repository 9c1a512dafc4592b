// An object that loads itself from one XML file; a dataset's loading jobs
// hold one and run it with the file's path on the loader thread.
#pragma once

#include "engine/Interface.h"

#include <string>

class IVornhelmXMLResource : public virtual engine::Interface {
public:
    // Reads the file into the object; errors arrive as engine::Exception.
    virtual void run(const std::string& path) = 0;

protected:
    ~IVornhelmXMLResource() = default;
};
