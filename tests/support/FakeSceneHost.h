// A stand-in for the application as the game scene's layer below the game
// sees it: the effect host of FakeEffectHost over a settable game scene (its
// layers for effects, the scene for the menu stacks). While it lives it is
// the process-wide effect host and menu scene host.
#pragma once

#include "source/tools/VornhelmScene.h"
#include "tests/support/FakeEffectHost.h"
#include "ui/IMenuScene.h"

namespace testsupport {

class FakeSceneHost : public FakeEffectHost, public IMenuSceneHost {
public:
    FakeSceneHost() : previousMenuHost_(getMenuSceneHost()) { setMenuSceneHost(this); }
    ~FakeSceneHost() override { setMenuSceneHost(previousMenuHost_); }

    engine::Container* getSceneLayer(const std::string& name) override
    {
        return scene ? dynamic_cast<engine::Container*>(scene->getLayer(name)) : nullptr;
    }
    IMenuScene* getMenuScene() override { return scene; }

    VornhelmScene* scene = nullptr;  // not counted

private:
    IMenuSceneHost* previousMenuHost_;
};

} // namespace testsupport
