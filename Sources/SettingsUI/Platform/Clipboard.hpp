#pragma once

#include <string>

namespace wayrune {

// The desktop's general clipboard. The Qt implementation is `QtClipboard`.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Replaces the clipboard's content with plain text.
    virtual void setText(const std::string& text) = 0;
};

}  // namespace wayrune
