// The world map's factory slot: the registration call fills it, so that a
// "mapclass" item makes (or restores, given its key) a VornhelmMap.
#pragma once

void registerMapFactories();
