#pragma once

namespace wayrune {

// The colours the settings pages name: the semantic colours of the desktop's palette and
// the fixed system colours. The toolkit layer turns each into a concrete colour.
enum class ThemeColor { primary, secondary, accent, blue, green, orange, red, yellow };

}  // namespace wayrune
