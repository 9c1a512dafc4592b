// The fixture of the path segment and endpoint image tests: the board
// scenario's data, application and stand-ins, a theme with a picture for
// every look, side and joint, a scene with the "fx" and "underfx" layers,
// the scenarios' looks ("plain" with joints on sides 0-2 and its pop and
// clash effects, "preview" of colour "gold" and rank 1) with "silver" of rank
// 2 at the preview's priority (neither joins "plain"), the path class
// "normal" in the "plain" look, and path hosts that carry segments of it.
#pragma once

#include "engine/RefPtr.h"
#include "resources/Theme.h"
#include "source/data/PathClass.h"
#include "source/data/PathImageClass.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/game/board/CBasePath.h"
#include "source/tools/VornhelmScene.h"
#include "tests/support/game/BoardScenario.h"
#include "tests/support/game/StubPathHost.h"

#include <string>
#include <vector>

class PathFixture : public testsupport::BoardScenario {
protected:
    PathFixture();
    ~PathFixture() override;

    // A host carrying a new active segment of "normal" with the path ID.
    testsupport::StubPathHost* host(const std::string& name, const std::string& pathID, bool active = true);
    // A host carrying a new active segment made from the path class's
    // factory slot (its kind by "type").
    testsupport::StubPathHost* hostOf(PathClass* kind, const std::string& name, const std::string& pathID);
    CBasePath* segmentOf(testsupport::StubPathHost* host);
    // The name of the picture an endpoint shows ("" for none).
    static std::string shown(PathEndpointImage* image);
    // The children of the scene's layer.
    int childrenOf(const char* layer);

    RefPtr<Theme> theme = new Theme;
    RefPtr<VornhelmSceneClass> sceneClass = new VornhelmSceneClass;
    RefPtr<VornhelmScene> scene;
    RefPtr<PathClass> pathClass = new PathClass;
    PathImageClass* plain;
    PathImageClass* preview;
    PathImageClass* silver;
    std::vector<RefPtr<testsupport::StubPathHost>> hosts;
};
