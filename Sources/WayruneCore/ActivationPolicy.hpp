#pragma once

namespace wayrune {

// How an application shows on the desktop: as an ordinary application with windows, as
// a tray utility, or not at all. Other applications report theirs through the
// workspace; ours switches between the first two while a settings window is open.
enum class ActivationPolicy { regular, accessory, prohibited };

}  // namespace wayrune
