// Reads the image layers of a cell class or a cell reward from their "layers"
// groups into the class's layer order and layer map. A "layer" adds a layer,
// replaces one of its name, or, written with a name and no content, deletes
// an inherited one; "repeat" makes numbered copies ("g", "g!", "g!!") whose
// offsets and view modes follow the copy number. A group's layers stack in
// document order from the group's insertion point ("__bottom": the bottom).
//
// The reward's grammar differs in three points: its groups have no
// "clearbaselayers", its layers no "smooth", and a layer named "reward" is
// no container there.
#pragma once

#include "engine/Params.h"
#include "engine/RefPtr.h"
#include "source/data/CellImageLayerDesc.h"

#include <string>

class CellImageLayerReader {
public:
    enum Grammar { CELL, REWARD };

    explicit CellImageLayerReader(Grammar grammar) : grammar_(grammar) {}

    // A class element begins: no group is open.
    void reset();

    // A "layers" group opens: "clearbaselayers" (cells only) drops every
    // layer so far; "insertafter" and "viewmodes" hold for its layers.
    void openGroup(const engine::Params& attributes, CellImageLayerOrder& order, CellImageLayerMap& layers);
    // A "layer" opens: reads it once, or "repeat" times (at most 1000),
    // committing each copy.
    void openLayer(const engine::Params& attributes, CellImageLayerOrder& order, CellImageLayerMap& layers);

    // One description; copyIndex -1 for a layer without "repeat". Without a
    // "name" only the name (empty) is read.
    RefPtr<CellImageLayerDesc> readDescription(const engine::Params& attributes, int copyIndex) const;
    // Enters the description by the rules above and moves the insertion
    // point to it when it was inserted.
    void commit(CellImageLayerDesc* description, CellImageLayerOrder& order, CellImageLayerMap& layers);

    const std::string& getInsertionPoint() const { return insertionPoint_; }

private:
    void insert(CellImageLayerDesc* description, CellImageLayerOrder& order, CellImageLayerMap& layers);

    Grammar grammar_;
    RefPtr<CellImageLayerDesc> current_;  // the description being read
    std::string insertionPoint_;          // the group's "insertafter", then its last layer
    std::string groupViewModes_ = "__all";
};
