// The handler stack that reads one dataset file: the engine's master with
// the dataset format's rules in front. An element with an empty tag is
// refused; "vornhelmdata" may only be a file's root (not nested, not the root
// of an included file); "xmlinclude" reads its "xmlpath" file in place, with
// the namespace prefix in force there, and must itself be empty. An included
// file's root "xmlincluded" is transparent. An include path must lie inside
// the game data; a file that includes itself, directly or through others, or
// nests includes too deep is refused with the engine's message; a missing
// include file is skipped with one log line.
#pragma once

#include "engine/MasterDocHandler.h"

class VornhelmMasterDocHandler : public engine::MasterDocHandler {
public:
    ~VornhelmMasterDocHandler() override = default;

    void startElement(const std::string& name, const engine::Params& attributes) override;
    void endElement(const std::string& name) override;
    // The include element: true when the element was one and has been read.
    bool handleInclude(const std::string& name, const engine::Params& attributes) override;

private:
    // Elements open in this master's documents, includes and their files
    // counted together.
    int openElements_ = 0;
};
