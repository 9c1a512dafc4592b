// A program on the engine's real entry that shows the kitchen-sink layout
// (every element of the screen layout vocabulary) with the starter theme in
// a scene that takes the mouse and the keyboard, and logs what a player does
// to it: actions, hovers, the edit box's text and the check box's state
// (KitchenSinkScript.h has the lines, the places and the hand-shake). It
// runs in the data folder; pictures and hand-shakes go to the folder named
// by VH_E2E_OUT.
#include "dxdriver/CreateApplication.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UpdateContext.h"
#include "tests/e2e/HeldApplication.h"
#include "tests/e2e/KitchenSinkScript.h"
#include "ui/CheckBox.h"
#include "ui/EditBox.h"
#include "ui/ScreenLayout.h"
#include "ui/Selector.h"

#include <string>

namespace {

using namespace kitchensink;

class KitchenSinkApp : public HeldApplication {
public:
    KitchenSinkApp() : HeldApplication("Kitchen Sink", kSeed, true) {}

private:
    void buildContent() override
    {
        if (!buildLayout())
            return;
        engine_->leftDownSignal.connect(scene_.get(), &engine::Scene::handleLeftDown);
        engine_->leftUpSignal.connect(scene_.get(), &engine::Scene::handleLeftUp);
        engine_->mouseMoveSignal.connect(scene_.get(), &engine::Scene::handleMouseMove);
        engine_->componentEnteredSignal.connect(this, &KitchenSinkApp::onHover);
        engine_->log("READY\n");
    }

    void releaseContent() override
    {
        if (scene_)
            scene_->removeAllChildren();
        layout_ = nullptr;
        scene_ = nullptr;
    }

    bool buildLayout()
    {
        scene_ = new engine::Scene;
        scene_->setFreeInput(true);
        layout_ = new ScreenLayout(kLayout, theme_.get());
        if (layout_->getName() != kLayout) {
            engine_->log("the layout %s did not load\n", kLayout);
            engine_->quit(4);
            return false;
        }
        scene_->addChild(layout_.get());
        layout_->setInteractive(true);
        layout_->actionSignal.connect(this, &KitchenSinkApp::onAction);
        if (auto* gems = dynamic_cast<Selector*>(layout_->findComponent("gems")))
            gems->select(1, 0.0f, false);
        box_ = dynamic_cast<EditBox*>(layout_->findComponent("player"));
        check_ = dynamic_cast<CheckBox*>(layout_->findComponent("sound"));
        if (box_)
            box_->textChanged.connect(this, &KitchenSinkApp::onText);
        step(0.0f);
        if (!inPlace("play", kPlayX, kPlayY, kPlayWidth, kPlayHeight) ||
            !inPlace("sound", kSoundX, kSoundY, kSoundSize, kSoundSize) || !box_ ||
            box_->getWorldPosition() != engine::Vector2<float>(kFieldX, kFieldY)) {
            engine_->quit(5);
            return false;
        }
        return true;
    }

    bool inPlace(const char* name, int x, int y, int width, int height)
    {
        engine::Component* component = layout_->findComponent(name);
        const engine::Rect<float> expected(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
                                           static_cast<float>(y + height));
        if (component && component->getBounds() == expected)
            return true;
        engine_->log("%s is not at %d, %d (%d x %d)\n", name, x, y, width, height);
        return false;
    }

    void step(float dt)
    {
        engine::UpdateContext context;
        context.timeStep = dt;
        context.frameNumber = static_cast<uint64_t>(++frame_);
        context.detailLevel = engine_->getDetailLevel();
        scene_->update(&context);
    }

    void onAction(const std::string& action)
    {
        engine_->log("ACTION %s\n", action.c_str());
        if (action == "toggle" && check_)
            engine_->log("CHECK %s\n", check_->isChecked() ? "on" : "off");
    }

    void onText(const std::string& text) { engine_->log("TEXT %s\n", text.c_str()); }

    void onHover(engine::Component* component) { engine_->log("HOVER %s\n", component->getName().c_str()); }

    void onUpdate(engine::UpdateContext*) override
    {
        if (!goesOn() || !scene_)
            return;
        if (!files_.letGo())
            return;
        if (files_.isRequested()) {
            files_.hold();
            return;
        }
        step(kStep);
    }

    void onDraw(engine::DrawContext* context) override { files_.drawFrame(engine_, context, scene_.get()); }

    RefPtr<engine::Scene> scene_;
    RefPtr<ScreenLayout> layout_;
    EditBox* box_ = nullptr;    // held by the layout
    CheckBox* check_ = nullptr;  // held by the layout
    int frame_ = 0;
};

} // namespace

engine::Application* createApplication()
{
    return new KitchenSinkApp();
}
