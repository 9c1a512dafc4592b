// The theme of a dataset: starts empty and without a parent; the dataset
// chains it to its parent dataset's theme (setParent). As an XML resource it
// reads theme files into itself without emptying it (loadMerge), which the
// dataset loader does on its own thread.
#pragma once

#include "resources/IVornhelmXMLResource.h"
#include "resources/Theme.h"

class VornhelmTheme : public Theme, public IVornhelmXMLResource {
public:
    VornhelmTheme() = default;
    // Purges the engine's surface cache (on the main thread; elsewhere the
    // purge is left pending), then the theme goes.
    ~VornhelmTheme() override;

    // loadMerge(path).
    void run(const std::string& path) override;
};
