// The engine's view of the program it runs: created through the application
// hook, configured, initialised after the window exists, shut down after the
// main loop. The engine deletes it through its virtual destructor.
#pragma once

#include "engine/Object.h"
#include "engine/PlatformHandles.h"
#include "engine/WindowConfig.h"

namespace engine {

class Engine;

class Application : public Object {
public:
    ~Application() override = default;

    virtual void configure(WindowConfig& config) = 0;
    virtual void init(Engine* engine) = 0;
    // Called instead of init for the screen-saver switch.
    virtual void runScreenSaver(Engine* engine) = 0;
    virtual void showSettings(InstanceHandle instance, WindowHandle parent) = 0;
    virtual void shutdown() = 0;
};

} // namespace engine
