// Fills the factory slot of the application's data class: the application
// is made from "appoptions" bound to the key it is restored from.
#pragma once

void registerAppFactories();
