#include "ContextProviders/Support/AppCatalog.hpp"

#include <utility>

#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

template <class Value>
using Table = std::vector<std::pair<std::string, Value>>;

const Table<BrowserFamily>& browserTable() {
    static const Table<BrowserFamily> table{
        {"com.google.Chrome", BrowserFamily::chromium},
        {"org.chromium.Chromium", BrowserFamily::chromium},
        {"com.microsoft.edgemac", BrowserFamily::chromium},
        {"com.brave.Browser", BrowserFamily::chromium},
        {"com.vivaldi.Vivaldi", BrowserFamily::chromium},
        {"company.thebrowser.Browser", BrowserFamily::arc},
        {"company.thebrowser.dia", BrowserFamily::dia},
        {"com.apple.Safari", BrowserFamily::safari},
        {"com.apple.SafariTechnologyPreview", BrowserFamily::safari},
        {"org.mozilla.firefox", BrowserFamily::geckoAX},
        {"org.mozilla.firefoxdeveloperedition", BrowserFamily::geckoAX},
        {"org.mozilla.nightly", BrowserFamily::geckoAX},
        {"io.zen-browser.zen", BrowserFamily::geckoAX},
        {"app.zen-browser.zen", BrowserFamily::geckoAX},
        {"org.mozilla.zen", BrowserFamily::geckoAX},
        // The desktop-file ids of the Linux builds. They have no script interface, so the
        // Chromium family is read through Accessibility as Firefox is.
        {"firefox-esr", BrowserFamily::geckoAX},
        {"firefox", BrowserFamily::geckoAX},
        {"chromium", BrowserFamily::geckoAX},
        {"google-chrome", BrowserFamily::geckoAX},
        {"brave-browser", BrowserFamily::geckoAX},
        {"microsoft-edge", BrowserFamily::geckoAX},
        {"vivaldi-stable", BrowserFamily::geckoAX},
    };
    return table;
}

const Table<IMFamily>& imTable() {
    static const Table<IMFamily> table{
        {"com.tencent.xinWeChat", IMFamily::wechat},
        {"com.tencent.WeWorkMac", IMFamily::wecom},
        {"com.electron.lark", IMFamily::feishu},
        {"com.bytedance.lark", IMFamily::feishu},
        {"com.larksuite.larkApp", IMFamily::feishu},
        {"com.tinyspeck.slackmacgap", IMFamily::slack},
        {"com.hnc.Discord", IMFamily::discord},
        {"ru.keepcoder.Telegram", IMFamily::telegram},
        {"ph.telegra.Telegraph", IMFamily::telegram},
        {"org.telegram.desktop", IMFamily::telegram},
        {"com.tdesktop.Telegram", IMFamily::telegram},
    };
    return table;
}

const Table<TitleAppProfile>& titleTable() {
    using enum TitleSegmentStrategy;
    constexpr auto creative = AppCategory::creative;
    constexpr auto office = AppCategory::office;
    // Built once, thread-safely, on first use.
    static const Table<TitleAppProfile> table{
        {"com.figma.Desktop", {creative, {"Figma"}, whole}},
        {"com.adobe.Photoshop", {creative, {"Adobe Photoshop", "Photoshop"}, whole}},
        {"com.adobe.illustrator", {creative, {"Adobe Illustrator", "Illustrator"}, whole}},
        {"com.bohemiancoding.sketch3", {creative, {"Sketch"}, whole}},
        {"com.seriflabs.affinitydesigner2",
         {creative, {"Affinity Designer 2", "Affinity Designer"}, whole}},
        {"com.seriflabs.affinityphoto2", {creative, {"Affinity Photo 2", "Affinity Photo"}, whole}},
        {"com.seriflabs.affinitypublisher2",
         {creative, {"Affinity Publisher 2", "Affinity Publisher"}, whole}},
        {"com.microsoft.VSCode",
         {creative, {"Visual Studio Code", "VS Code", "Code"}, lastSegment}},
        {"com.microsoft.VSCodeInsiders",
         {creative, {"Visual Studio Code - Insiders", "Visual Studio Code"}, lastSegment}},
        {"com.todesktop.230313mzl4w4u92", {creative, {"Cursor"}, lastSegment}},
        {"com.exafunction.windsurf", {creative, {"Windsurf"}, lastSegment}},
        {"com.google.antigravity", {creative, {"Antigravity"}, lastSegment}},
        {"dev.zed.Zed", {creative, {"Zed"}, firstSegment}},
        {"com.apple.dt.Xcode", {creative, {"Xcode"}, firstSegment}},
        {"com.apple.iWork.Keynote", {office, {"Keynote"}, whole}},
        {"com.apple.iWork.Pages", {office, {"Pages"}, whole}},
        {"com.apple.iWork.Numbers", {office, {"Numbers"}, whole}},
        {"com.microsoft.Word", {office, {"Microsoft Word", "Word"}, whole}},
        {"com.microsoft.Excel", {office, {"Microsoft Excel", "Excel"}, whole}},
        {"com.microsoft.Powerpoint", {office, {"Microsoft PowerPoint", "PowerPoint"}, whole}},
        {"md.obsidian", {office, {"Obsidian"}, lastSegment}},
        {"notion.id", {office, {"Notion"}, whole}},
        {"com.linear", {office, {"Linear"}, whole}},
        {"net.xmind.vana.app", {office, {"Xmind", "XMind"}, whole}},
        {"com.apple.Preview", {office, {"Preview", "预览"}, whole}},
    };
    return table;
}

template <class Value>
std::optional<Value> lookup(std::string_view bundleID, const Table<Value>& table) {
    const std::string identifier = unicode::lowercased(bundleID);
    if (identifier.empty())
        return std::nullopt;
    for (const auto& [key, value] : table) {
        const std::string lowerKey = unicode::lowercased(key);
        if (identifier == lowerKey ||
            (identifier.size() > lowerKey.size() && identifier.starts_with(lowerKey) &&
             identifier[lowerKey.size()] == '.')) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<BrowserFamily> AppCatalog::browserFamily(std::string_view bundleID) {
    return lookup(bundleID, browserTable());
}

std::optional<IMFamily> AppCatalog::imFamily(std::string_view bundleID) {
    return lookup(bundleID, imTable());
}

std::optional<TitleAppProfile> AppCatalog::titleProfile(std::string_view bundleID) {
    return lookup(bundleID, titleTable());
}

AppCategory AppCatalog::category(std::string_view bundleID) {
    if (browserFamily(bundleID))
        return AppCategory::browser;
    if (imFamily(bundleID))
        return AppCategory::instantMessaging;
    if (bundleID == "com.apple.finder")
        return AppCategory::finder;
    if (const auto profile = titleProfile(bundleID))
        return profile->category;
    return AppCategory::other;
}

}  // namespace wayrune
