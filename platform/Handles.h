// Opaque handles that stand for the window, module instance and cursor handles
// in the engine's signatures. Nothing outside the platform layer looks inside.
#pragma once

#include <cstdint>

namespace plat {

struct WindowHandleTag;
struct InstanceHandleTag;
struct CursorHandleTag;

using WindowHandle = WindowHandleTag*;     // the game window (or a parent window id)
using InstanceHandle = InstanceHandleTag*; // the running program
using CursorHandle = CursorHandleTag*;     // one cursor made by plat::Cursors

// A window id given as a number (for example on the command line) as a handle.
inline WindowHandle windowHandleFromNumber(std::uintptr_t number)
{
    return reinterpret_cast<WindowHandle>(number);
}

inline std::uintptr_t windowHandleToNumber(WindowHandle handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

} // namespace plat
