// The choreography of the scene-effects program, shared by the program and
// its test: where each element is put, when the camera slides, and the frames
// at which the program holds its picture for a screenshot. Time runs in
// fixed steps of 1/30 s per frame, so every position is known in advance.
#pragma once

namespace sceneeffects {

constexpr float kStep = 1.0f / 30.0f;
constexpr unsigned kSeed = 20260101u;

// Elements, in world coordinates of the land region (the camera's start).
constexpr float kLogoX = 400.0f, kLogoY = 170.0f;    // centred image
constexpr float kTitleX = 400.0f, kTitleY = 40.0f;   // hud text, follows the camera
constexpr float kEffectX = 150.0f, kEffectY = 430.0f;
constexpr float kBonusX = 600.0f, kBonusY = 330.0f;  // text splat "bonus"
constexpr float kPointsX = 240.0f, kPointsY = 330.0f;  // number splat "points", +250
constexpr int kPoints = 250;
// The coin flies from start to end at kCoinSpeed pixels per second: 1 s.
constexpr float kCoinStartX = 80.0f, kCoinStartY = 520.0f;
constexpr float kCoinEndX = 720.0f, kCoinEndY = 480.0f;
constexpr float kCoinSpeed = 640.0f;
// The camera slides to the sky region (0, -600) over kSlideTime from kSlideFrame.
constexpr int kSlideFrame = 45;
constexpr float kSlideTime = 1.0f;

// Frames (steps taken) at which the picture is held: everything running,
// the coin landed, the camera mid-slide, the camera in the sky.
constexpr int kHolds[] = {15, 30, 60, 90};
constexpr int kHoldCount = 4;

} // namespace sceneeffects
