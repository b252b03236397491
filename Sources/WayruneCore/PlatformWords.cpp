#include "WayruneCore/PlatformWords.hpp"

#include "WayruneCore/AppLocalization.hpp"

namespace wayrune::PlatformWords {

std::string shortcut(int index) {
    return std::string(shortcutModifiers) + std::to_string(index);
}

std::string shortcutRange(int first, int last) {
    if (first == last)
        return shortcut(first);
    return shortcut(first) + "–" + std::to_string(last);
}

std::string shortcutList(int last) {
    std::string text;
    for (int index = 1; index <= last; ++index) {
        if (index > 1)
            text += index == last ? L10n(" or ", " 或 ") : L10n(", ", "、");
        text += shortcut(index);
    }
    return text;
}

std::string fileManager() {
    return L10n("file manager", "文件管理器");
}

std::string showInFileManager() {
    return L10n("Show in File Manager", "在文件管理器中显示");
}

std::string desktop() {
    return L10n("the desktop", "桌面系统");
}

std::string tray() {
    return L10n("system tray", "系统托盘");
}

std::string systemName() {
    return "Linux";
}

std::string textRecognition() {
    return L10n("tesseract OCR", "tesseract 文字识别");
}

std::string screenCapture() {
    return L10n("the X server", "X 服务器");
}

std::string accessibilitySwitch() {
    return L10n("the session's assistive-technology switch (org.a11y.Status IsEnabled)",
                "本次会话的辅助技术开关（org.a11y.Status IsEnabled）");
}

std::string turnOnAccessibility() {
    return L10n("Turn On Accessibility", "开启辅助功能");
}

}  // namespace wayrune::PlatformWords
