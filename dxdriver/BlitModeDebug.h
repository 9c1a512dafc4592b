// The renderer's process-wide blit-mode debug switch: while it is on, every
// axis-aligned image draw becomes a solid rectangle in its blit mode's colour.
// The draw context's drawSurface writes it from its own switch; every blit
// reads it. Main thread only in practice; kept atomic so a stray reader on
// another thread is still well defined.
#pragma once

namespace dxdriver {

void setBlitModeDebug(bool on);
bool isBlitModeDebugOn();

} // namespace dxdriver
