/*
 * Puts the dataset format's checks in front of the engine's master document handler. It counts
 * open elements to keep "vornhelmdata" at the root. It reads an "xmlinclude" by parsing the named
 * file through this same handler, so the included elements pass the same checks.
 */
#include "source/data/VornhelmMasterDocHandler.h"

#include "engine/Engine.h"
#include "engine/FatalError.h"
#include "engine/XmlParse.h"
#include "source/data/DataPathRule.h"

void VornhelmMasterDocHandler::startElement(const std::string& name, const engine::Params& attributes)
{
    if (name.empty())
        engine::fatalErrorNoBox("TRIED TO OPEN EMPTY TAG!");
    // The count spans included files, so "vornhelmdata" as the root of an included file is refused
    // as well.
    if (name == "vornhelmdata" && openElements_ > 0)
        engine::fatalErrorNoBox("\"vornhelmdata\" MAY ONLY BE THE ROOT OF A DATASET FILE");
    ++openElements_;
    MasterDocHandler::startElement(name, attributes);
}

void VornhelmMasterDocHandler::endElement(const std::string& name)
{
    if (name.empty())
        engine::fatalErrorNoBox("TRIED TO CLOSE EMPTY TAG!");
    --openElements_;
    MasterDocHandler::endElement(name);
}

bool VornhelmMasterDocHandler::handleInclude(const std::string& name, const engine::Params& attributes)
{
    if (isInsideInclude())
        engine::fatalErrorNoBox("CAN'T START AN ELEMENT INSIDE AN INCLUDE TAG (trying to open %s)", name.c_str());
    // An included file's root is consumed without any action.
    if (name == "xmlincluded")
        return true;
    if (name != "xmlinclude")
        return false;

    openInclude();
    const std::string path = attributes.getString("xmlpath", "");
    if (path.empty())
        engine::fatalErrorNoBox(
            "Cannot find xml include file \"%s\"! Make sure xmlpath attribute specifies a valid xml file!",
            path.c_str());
    requireDataPath(path);
    checkIncludeNesting(path);
    // A failed parse only logs; the include is still marked read and the element counts as
    // handled.
    if (!engine::parseXmlWithReport(path, this))
        if (engine::Engine* engine = engine::getEngine())
            engine->log("XML include file not found: %s\n", path.c_str());
    markIncludeRead();
    return true;
}
