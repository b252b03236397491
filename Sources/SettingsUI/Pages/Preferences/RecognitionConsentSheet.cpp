#include "SettingsUI/Pages/Preferences/RecognitionConsentSheet.hpp"

#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PlatformWords.hpp"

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
              "bar from " +
                  PlatformWords::screenCapture() + " at the moment a file dialog opens.",
              "仅在你触发微信、企业微信或飞书（Lark）文件弹窗的瞬间，从 " +
                  PlatformWords::screenCapture() + "截取标题栏极小条带以提取当前联系人或群名。")},
        {"cpu",
         L10n("100% in-memory " + PlatformWords::textRecognition(),
              "100% 纯内存 " + PlatformWords::textRecognition()),
         L10n("Processed strictly in RAM and discarded immediately — never written to disk and "
              "never sent over the network.",
              "截图仅存在于内存缓冲区，识别完立即释放：绝不写入磁盘缓存，绝不上传至任何网络服务器"
              "。")},
        {"lock.slash",
         L10n("Never reads chat databases or messages", "绝不读取或解密本地聊天数据库"),
         L10n("Reads only the pixels of the screen — never injects into WeChat, WeCom, or "
              "Lark/Feishu or accesses chat history.",
              "只读取屏幕像素，不注入微信、企业微信或飞书进程，不触碰聊天记录与本地加密库。")},
    };
}

std::string footnote() {
    return L10n(
        "An X11 session asks for no Screen Recording permission: recognition starts once you "
        "click “Accept & Enable”. You can disable this switch anytime.",
        "X11 "
        "会话无需「屏幕录制」授权：点击「知情并开启」后即开始识别。你可随时在此页面关闭此开关。");
}

std::string declineTitle() {
    return L10n("Not Now", "暂不开启");
}

std::string acceptTitle() {
    return L10n("Accept & Enable", "知情并开启");
}

}  // namespace wayrune::RecognitionConsentSheet
