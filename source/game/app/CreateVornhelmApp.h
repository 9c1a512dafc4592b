// The game's start: mount "Glimmerock.saf" when it lies in the working
// folder (loose files otherwise), load the base dataset list "baseset",
// open the application's store key as persist root 501 and restore the
// application from it (a new one the first time). The program's
// createApplication makes the game layer's registration call, then this.
#pragma once

class VornhelmApp;

// The archive the game looks for beside it.
constexpr const char* kGameArchiveName = "Glimmerock.saf";
// How often the base load is polled, milliseconds.
constexpr int kBaseLoadPollMs = 100;

// The application, or null when the data has no application class "std" or
// its store key cannot be opened. A load error is fatal with the loader's
// text.
VornhelmApp* createVornhelmApp();

// Whether the start mounted the game archive (the loading screen reads it).
bool isGameArchiveMounted();

// Forgets the mount: the engine that held the archive is gone (a program
// that makes engines one after another, as tests do, calls it between them).
void forgetGameArchive();
