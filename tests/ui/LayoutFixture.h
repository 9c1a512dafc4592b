// The fixture of the screen layout tests: a headless engine reading loose
// files from a data folder ("data" in a temporary folder, so that files can
// also lie outside it), a current scene with free input, a
// font file ("fonts/f.xml": printable ASCII 10 pixels wide, lines 12 high)
// and helpers that write layout files and load them.
#pragma once

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UpdateContext.h"
#include "resources/Theme.h"
#include "tests/support/HeadlessEngineTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestFontFiles.h"
#include "ui/ScreenLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

class LayoutTest : public testsupport::HeadlessEngineTest {
protected:
    LayoutTest()
    {
        engine().setBaseDirectory(dir.file("data"));
        engine().setFilesOnly(true);
        testsupport::writeTestFont(dir, "data/", engine());
        scene = new engine::Scene;
        scene->setFreeInput(true);
    }

    ~LayoutTest() override
    {
        scene->removeAllChildren();
        scene = nullptr;
    }

    // An image file the engine reads as a surface of that size.
    void image(const std::string& name, int width, int height)
    {
        write(name, "image");
        engine().setImageSize(name, width, height);
    }

    // A file in the data folder.
    void write(const std::string& name, const std::string& text) { dir.write("data/" + name, text); }

    // One update of the scene (updates and bounds).
    void frame(float dt = 0.0f)
    {
        engine::UpdateContext context;
        context.timeStep = dt;
        scene->update(&context);
    }

    // Writes a "screen" document holding the body and loads it.
    RefPtr<ScreenLayout> load(const std::string& body, Theme* theme = nullptr,
                              const std::string& rootAttributes = std::string())
    {
        write("screen.xml", "<screen " + rootAttributes + ">" + body + "</screen>");
        return loadFile("screen.xml", theme);
    }

    RefPtr<ScreenLayout> loadFile(const std::string& name, Theme* theme = nullptr)
    {
        RefPtr<ScreenLayout> layout = new ScreenLayout;
        EXPECT_TRUE(layout->loadLayout(name, theme)) << name;
        scene->addChild(layout.get());
        return layout;
    }

    // The text of a fatal error (or other exception) that loading throws.
    std::string loadError(const std::string& body, Theme* theme = nullptr)
    {
        write("screen.xml", "<screen>" + body + "</screen>");
        RefPtr<ScreenLayout> layout = new ScreenLayout;
        try {
            layout->loadLayout("screen.xml", theme);
        } catch (const std::exception& e) {
            return e.what();
        }
        return std::string();
    }

    // The font of the fixture, from the engine's cache.
    engine::Font* font() { return engine().getFont("fonts/f.xml"); }

    testsupport::TempDir dir;
    RefPtr<engine::Scene> scene;
};

} // namespace uitest
