// Opaque handles of the native window and of the program instance, as the
// engine's signatures carry them. Only the platform layer knows what is behind
// them; everything else passes them on.
#pragma once

#include <cstdint>

namespace engine {

struct NativeWindow;
struct NativeInstance;

using WindowHandle = NativeWindow*;
using InstanceHandle = NativeInstance*;

// A window handle given as a number (for example on the command line).
inline WindowHandle windowHandleFromNumber(uintptr_t value)
{
    return reinterpret_cast<WindowHandle>(value);
}

} // namespace engine
