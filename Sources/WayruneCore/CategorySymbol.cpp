#include "WayruneCore/CategorySymbol.hpp"

namespace wayrune {

std::string_view categorySymbol(AppCategory category) {
    switch (category) {
        case AppCategory::browser:
            return "globe";
        case AppCategory::instantMessaging:
            return "bubble.left.and.bubble.right.fill";
        case AppCategory::creative:
            return "paintbrush.pointed.fill";
        case AppCategory::office:
            return "doc.text.fill";
        case AppCategory::finder:
            return "folder.fill";
        case AppCategory::other:
            break;
    }
    return "app.fill";
}

}  // namespace wayrune
