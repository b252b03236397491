// The privacy-safe compatibility report: a fixed set of facts about the application, the
// system and the dialog, offered as a mail draft or put on the clipboard.

#include "WayruneApp/Coordinator/WayruneCoordinator.hpp"
#include "WayruneCore/PercentCoding.hpp"
#include "WayruneCore/PlatformWords.hpp"
#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune {

WayruneCoordinator::CompatibilityReport WayruneCoordinator::makeCompatibilityReport(
    const std::string& appVersion, const std::string& systemVersion,
    const ActivePanelSession* session) {
    // Nothing that names what the user works on goes in: no address, title, chat, folder,
    // file name or key.
    const std::string hostName = session ? session->panelInfo.host.appName : "unknown";
    const std::string hostID = session ? session->panelInfo.host.bundleID : "unknown";
    const std::string action =
        session ? std::string(toText(session->panelInfo.action)) : std::string("unknown");
    const std::string method =
        session && session->snapshot ? session->snapshot->captureMethod : std::string("none");
    CompatibilityReport report;
    report.body =
        "Wayrune Compatibility Feedback (no URLs or file paths included):\n"
        "- Wayrune Version: " +
        appVersion + "\n- " + PlatformWords::systemName() + " Version: " + systemVersion +
        "\n- Host App: " + hostName + " (" + hostID + ")\n- Dialog Action: " + action +
        "\n- Capture Method: " + method + "\n\nWhat happened:";
    report.subject = "Wayrune Compatibility: " + hostName + " (" + hostID + ")";
    return report;
}

std::string WayruneCoordinator::compatibilityMailtoURL(const std::string& address,
                                                       const CompatibilityReport& report) {
    return "mailto:" + percentEncode(address, "@+") +
           "?subject=" + percentEncode(report.subject, "") +
           "&body=" + percentEncode(report.body, "");
}

void WayruneCoordinator::performReportCompatibility(const Uuid& panelID) {
    const CompatibilityReport report = makeCompatibilityReport(
        dependencies_.appVersion, runtime_.workspace.systemVersion(), sessions_.find(panelID));
    const std::string address = WayruneConstants::supportEmail(runtime_.bundle);
    if (runtime_.workspace.openURL(compatibilityMailtoURL(address, report))) {
        updateHUDStatus(panelID,
                        HUDStatus::info(L10n("Opened mail draft (no URLs or paths included)",
                                             "已打开反馈邮件草稿（不含任何网址或路径）")));
        return;
    }
    // No mail program took it: the text goes on the clipboard, and the bar says so only
    // when it actually got there.
    if (runtime_.clipboard.setPlainText(report.body)) {
        updateHUDStatus(panelID, HUDStatus::info(L10n(
                                     "Copied privacy-safe report to clipboard (" + address + ")",
                                     "已复制脱敏诊断信息，可发送至 " + address)));
    } else {
        updateHUDStatus(panelID, HUDStatus::warning(L10n(
                                     "Report failed: no mail program and the clipboard could not "
                                     "be written (" +
                                         address + ")",
                                     "反馈失败：没有邮件程序且无法写入剪贴板（" + address + "）")));
    }
}

}  // namespace wayrune
