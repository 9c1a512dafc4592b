// The application-creation hook: the program (the game, or a test program)
// defines it; the engine calls it once during its run, after the single-
// instance check. It reaches the engine through engine::getEngine() and
// returns a new application, which the engine deletes at shutdown.
#pragma once

#include "engine/Application.h"

engine::Application* createApplication();
