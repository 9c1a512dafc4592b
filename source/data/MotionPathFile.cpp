/*
 * Checks the name against the data path, parses the file as XML and takes the handler's spline
 * path, else its linear one.
 */
#include "source/data/MotionPathFile.h"

#include "engine/FatalError.h"
#include "engine/XmlParse.h"
#include "resources/PathDocHandler.h"
#include "source/data/DataPathRule.h"

RefPtr<Path> readMotionPathFile(const std::string& file, const std::string& item)
{
    if (file.empty())
        return nullptr;
    requireDataPath(file);
    RefPtr<PathDocHandler> handler = new PathDocHandler;
    RefPtr<Path> path;
    if (engine::parseXmlWithReport(file, handler.get())) {
        if (handler->getSplinePath())
            path = handler->getSplinePath();
        else
            path = handler->getLinearPath();
    }
    // Reached alike when parsing fails and when the file parses but defines neither path.
    if (!path)
        engine::fatalErrorNoBox("CANNOT READ MOTION PATH \"%s\" FOR %s", file.c_str(), item.c_str());
    return path;
}
