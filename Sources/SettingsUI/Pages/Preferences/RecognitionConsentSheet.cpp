#include "SettingsUI/Pages/Preferences/RecognitionConsentSheet.hpp"

#include "WayruneCore/AppLocalization.hpp"

namespace wayrune::RecognitionConsentSheet {

std::string title() {
    return L10n("Privacy Notice: On-Device WeChat / WeCom / Lark OCR",
                "开启微信 / 企微 / 飞书本地 OCR 前的隐私说明");
}

std::string subtitle() {
    return L10n("Requests Screen Recording only on opt-in; turn off anytime",
                "仅按需申请屏幕录制权限，可随时关闭");
}

std::vector<ConsentBulletRow> bullets() {
    return {
        {"crop", L10n("Tiny chat title-bar strip only", "仅截取聊天顶栏极小区域"),
         L10n("Captures only a narrow strip of the active WeChat, WeCom, or Lark/Feishu chat title "
              "bar via ScreenCaptureKit at the moment a file dialog opens.",
              "仅在你触发微信、企业微信或飞书（Lark）文件弹窗的瞬间，通过 ScreenCaptureKit "
              "截取标题栏极小条带以提取当前联系人或群名。")},
        {"cpu", L10n("100% in-memory Apple Vision OCR", "100% 纯内存 Apple Vision 本地识别"),
         L10n("Processed strictly in RAM and discarded immediately — never written to disk and "
              "never sent over the network.",
              "截图仅存在于内存缓冲区，识别完立即释放：绝不写入磁盘缓存，绝不上传至任何网络服务器"
              "。")},
        {"lock.slash",
         L10n("Never reads chat databases or messages", "绝不读取或解密本地聊天数据库"),
         L10n("Uses public macOS frameworks only — never injects into WeChat, WeCom, or "
              "Lark/Feishu or accesses chat history.",
              "严格遵循 macOS 公开系统框架，不注入微信、企业微信或飞书进程，不触碰聊天记录与本地"
              "加密库。")},
    };
}

std::string footnote() {
    return L10n(
        "Clicking “Accept & Enable” will prompt macOS for Screen Recording permission. You can "
        "disable this switch anytime.",
        "点击「知情并开启」后，macOS 将弹出「屏幕录制」授权确认框。你可随时在此页面关闭此开关。");
}

std::string declineTitle() {
    return L10n("Not Now", "暂不开启");
}

std::string acceptTitle() {
    return L10n("Accept & Enable", "知情并开启");
}

}  // namespace wayrune::RecognitionConsentSheet
