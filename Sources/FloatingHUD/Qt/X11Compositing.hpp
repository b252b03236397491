#pragma once

namespace wayrune {

// Whether windows are composited, so a translucent window shows what lies beneath it.
// On X11 a compositing manager announces itself by owning the `_NET_WM_CM_S<screen>`
// selection; without one the X server ignores alpha and draws transparent pixels black.
// Other platforms (Wayland, offscreen) always composite.
namespace X11Compositing {

bool isCompositing();

}  // namespace X11Compositing
}  // namespace wayrune
