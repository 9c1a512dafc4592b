// A program on the engine's real entry that builds the game scene from a
// scene class and shows, with the starter theme, an image, a text in the
// title font, a particle effect, two splats, a coin flight (a spinning rune
// trailing a second effect) and a slide of the camera to another region
// (the choreography of SceneEffectsScript.h). It
// runs in the data folder; pictures and hand-shakes go to the folder named
// by VH_E2E_OUT. At each hold frame it stops time, saves its back surface as
// hold<k>_000.png once the held frame is drawn, and writes ready<k> once it is
// presented (the picture stays until go<k>); it goes
// on when go<k> exists, quits (0) when quit exists, and gives up with exit
// code 3 after five minutes (4 when the theme's font is missing).
#include "dxdriver/CreateApplication.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"
#include "engine/UpdateContext.h"
#include "resources/CoinFlip.h"
#include "resources/ParticleSystem.h"
#include "resources/SplatFactory.h"
#include "resources/Theme.h"
#include "resources/ThemedImage.h"
#include "source/data/VornhelmSceneClass.h"
#include "source/tools/VornhelmScene.h"
#include "tests/e2e/HeldApplication.h"
#include "tests/e2e/SceneEffectsScript.h"
#include "ui/TextItem.h"

#include <string>

namespace {

using namespace sceneeffects;

class SceneEffectsApp : public HeldApplication {
public:
    SceneEffectsApp() : HeldApplication("Scene Effects", kSeed) {}

    // --- IVornhelmApp ---------------------------------------------------------------
    VornhelmScene* getScene() override { return scene_.get(); }

private:
    engine::Container* layer(const char* name) { return static_cast<engine::Container*>(scene_->getLayer(name)); }

    void buildContent() override
    {
        sceneClass_ = new VornhelmSceneClass;
        sceneClass_->appendLayerOrder("background,main,fx,coins,splats,hud");
        for (const char* name : {"background", "main", "fx", "coins", "splats"})
            sceneClass_->addLayer(name, RefPtr<VornhelmSceneLayerClass>(new VornhelmSceneLayerClass).get(), false);
        RefPtr<VornhelmSceneLayerClass> hud = new VornhelmSceneLayerClass;
        hud->followCamera = true;
        sceneClass_->addLayer("hud", hud.get(), false);
        sceneClass_->addRegion("land", {0.0f, 0.0f});
        sceneClass_->addRegion("sky", {0.0f, -600.0f});
        scene_ = VornhelmScene::create(sceneClass_);
        scene_->jumpToRegion("land");

        RefPtr<ThemedImage> land = new ThemedImage("bg_play");
        RefPtr<ThemedImage> sky = new ThemedImage("bg_title");
        sky->setPosition(0.0f, -600.0f);
        layer("background")->addChild(land.get());
        layer("background")->addChild(sky.get());

        RefPtr<ThemedImage> logo = new ThemedImage("logo", ThemedImage::Pivot::Centred);
        logo->setPosition(kLogoX, kLogoY);
        layer("main")->addChild(logo.get());

        engine::Font* font = theme_->getFont("title");
        if (!font) {
            engine_->quit(4);
            return;
        }
        RefPtr<TextItem> title = new TextItem;
        title->setFont(font);
        title->setXAlign(1);
        title->setYAlign(1);
        title->setString("Glimmerock");
        title->setPosition(kTitleX, kTitleY);
        layer("hud")->addChild(title.get());

        if (ParticleSystem* effect = spawnEffect("aether_burst", layer("fx")))
            effect->setPosition(kEffectX, kEffectY);

        splats_ = new SplatFactory;
        splats_->setTheme(theme_.get());
        splats_->loadSplatFile("splats/starter.xml");
        layer("splats")->addChild(splats_.get());
        splats_->spawn("bonus", kBonusX, kBonusY);
        if (Splat* points = splats_->spawn("points", kPointsX, kPointsY))
            points->setFormattedText("", kPoints);

        // A spinning rune trailing the burst, from half size to full.
        flight_ = new CoinFlip("rune_spin", "aether_burst", 0, layer("coins"), kCoinSpeed,
                               {kCoinStartX, kCoinStartY}, {kCoinEndX, kCoinEndY}, 0.5f);
    }

    void releaseContent() override
    {
        flight_ = nullptr;
        splats_ = nullptr;
        scene_ = nullptr;
        sceneClass_ = nullptr;
    }

    void onUpdate(engine::UpdateContext*) override
    {
        if (!takesStep(kHoldCount) || !scene_)
            return;  // after the show the last picture stays
        ++frame_;
        if (frame_ == kSlideFrame)
            scene_->slideToRegion(kSlideTime, "sky");
        engine::UpdateContext step;
        step.timeStep = kStep;
        step.frameNumber = static_cast<uint64_t>(frame_);
        scene_->update(&step);
        if (flight_)
            flight_->update(kStep);
        if (frame_ == kHolds[files_.current()])
            files_.hold();
    }

    void onDraw(engine::DrawContext* context) override { files_.drawFrame(engine_, context, scene_.get()); }

    RefPtr<VornhelmSceneClass> sceneClass_;
    RefPtr<VornhelmScene> scene_;
    RefPtr<SplatFactory> splats_;
    RefPtr<CoinFlip> flight_;
    int frame_ = 0;
};

} // namespace

engine::Application* createApplication()
{
    return new SceneEffectsApp();
}
