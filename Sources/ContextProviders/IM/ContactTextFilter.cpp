#include "ContextProviders/IM/ContactTextFilter.hpp"

#include <array>
#include <vector>

#include "ContextProviders/Support/TextCleaning.hpp"
#include "ContextProviders/Support/TextPattern.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

constexpr std::size_t maxTextBytes = 1024;
constexpr std::size_t maxNameCharacters = 64;

const std::vector<TextPattern>& filters() {
    static const std::vector<TextPattern> patterns = [] {
        const std::array<const char*, 15> sources{
            // clock times, with Chinese day-part or am/pm
            R"re(^((上午|下午|凌晨|晚上|中午|早上)\s*)?\d{1,2}[:：]\d{2}([:：]\d{2})?(\s*(am|pm))?$)re",
            // dates with the year first
            R"re(^\d{2,4}[/\-.年]\d{1,2}([/\-.月]\d{1,2}日?)?$)re",
            // short day and month dates
            R"re(^\d{1,2}[/\-.]\d{1,2}$)re",
            // Chinese dates
            R"re(^(\d{4}年)?\d{1,2}月\d{1,2}日.*$)re",
            // relative days
            R"re(^(昨天|前天|今天|刚刚|yesterday|today|just now)(\s.*)?$)re",
            // Chinese weekdays
            R"re(^(星期|周|礼拜)[一二三四五六日天](\s.*)?$)re",
            // English weekdays
            R"re(^(monday|tuesday|wednesday|thursday|friday|saturday|sunday|mon|tue|wed|thu|fri|sat|sun)$)re",
            // search fields and prompts
            R"re(^(搜索|search)(\s.*|[:：…\.].*)?$)re",
            // a bare count in parentheses
            R"re(^[(（]\s*\d+\s*[)）]$)re",
            // member, subscriber and online counts
            R"re(^\d[\d,.\s]*\+?\s*(members?|subscribers?|online|位成员|名成员|位订阅者|位訂閱者|人|成员)([,，·•\s]+\d[\d,.\s]*\s*(online|人在线|人在線))?$)re",
            // presence and typing notices
            R"re(^(online|offline|在线|离线|typing.*|正在输入.*|last seen.*|最近在线.*|上次在线.*)$)re",
            // media file names
            R"re(^.+\.(?:png|jpe?g|gif|heic|webp|bmp|tiff?|mov|mp4)(?:\s+[-–—].*)?$)re",
            // English file-dialog titles and buttons
            R"re(^(open|save(\s+as)?|export(\s+as)?|import|choose|select|upload|attach)(\s+(a\s+)?(file|files|folder|directory|document|image|copy|attachment)s?)?(\.\.\.|…)?$)re",
            // Chinese file-dialog titles and buttons
            R"re(^(打开|開啟|存储为?|儲存為?|保存|另存为|另存新檔|导出为?|匯出為?|导入|匯入|选择|选取|選擇|選取|上传|上傳)(文件|文件夹|檔案|資料夾|文档|文稿|目录|图片|圖片|附件)?(\.\.\.|…)?$)re",
            // texts of digits, blanks, punctuation and symbols only
            R"re(^[\d\s\p{P}\p{S}]+$)re"};
        std::vector<TextPattern> compiled;
        for (const char* source : sources)
            compiled.emplace_back(source);
        return compiled;
    }();
    return patterns;
}

const TextPattern& memberCountSuffix() {
    static const TextPattern pattern(
        R"re(\s*\(\s*\d+\+?\s*(?:人|位成员|名成员|成员|members?)?\s*\)\s*$)re");
    return pattern;
}

bool refusedByFilter(const std::string& name) {
    for (const TextPattern& filter : filters()) {
        if (filter.search(name))
            return true;
    }
    return false;
}

bool hasEllipsisEnd(const std::string& name) {
    return name.starts_with("...") || name.ends_with("...");
}

// The badge-free normalised text and the same without a trailing member count; nothing
// for texts that are too long or span lines (tested before any pattern runs).
std::optional<std::pair<std::string, std::string>> cleaned(std::string_view text) {
    if (text.size() > maxTextBytes || ContactTextFilter::containsLineBreak(text)) {
        return std::nullopt;
    }
    std::string badgeFree =
        TextCleaning::strippingUnreadBadges(PathUtilities::normalizeLabel(text));
    std::string name = unicode::trimWhiteSpace(memberCountSuffix().replaceAll(badgeFree));
    return std::pair{std::move(badgeFree), std::move(name)};
}

}  // namespace

const std::unordered_set<std::string>& ContactTextFilter::genericWords() {
    static const std::unordered_set<std::string> words{
        "微信",
        "wechat",
        "weixin",
        "企业微信",
        "wecom",
        "wxwork",
        "企業微信",
        "飞书",
        "飛書",
        "lark",
        "feishu",
        "slack",
        "discord",
        "telegram",
        "搜索",
        "search",
        "聊天信息",
        "chat info",
        "更多",
        "more",
        "消息",
        "messages",
        "messenger",
        "聊天",
        "chats",
        "chat",
        "通讯录",
        "contacts",
        "收藏",
        "favorites",
        "设置",
        "settings",
        "朋友圈",
        "moments",
        "看一看",
        "搜一搜",
        "小程序",
        "工作台",
        "日历",
        "文档",
        "云文档",
        "会话",
        "conversations",
        "home",
        "首页",
        "dms",
        "direct messages",
        "threads",
        "activity",
        "friends",
        "好友",
        "群聊",
        "new message",
        "新消息",
        "通知",
        "notifications",
        "inbox",
        "nitro",
        "shop",
        "store",
        "library",
        "discover",
        "stage",
        "message requests",
        "huddles",
        "huddle",
        "canvas",
        "canvases",
        "later",
        "drafts",
        "drafts & sent",
        "saved items",
        "directories",
        "people & user groups",
        "files",
        "all unreads",
        "mentions & reactions",
        "automations",
        "apps",
        "草稿和已发送",
        "所有未读",
        "消息列",
        "所有私信",
        "活动",
        "留待以后处理",
        "稍后处理",
        "已保存",
        "已保存的项目",
        "频道浏览器",
        "文件浏览器",
        "人员和用户组",
        "工作流程和应用",
        "工作流程构建器",
        "下载",
        "个人档案",
        "画板",
        "抱团",
        "文件",
        "目录",
        "提及和回复",
        "提及与回应",
        "discord updater",
        "discord update",
        "discord setup",
        "discord login",
        "updater",
        "updating",
        "loading",
        "installing",
        "sign in",
        "log in",
        "login",
        "sign up",
        "welcome",
        "登录",
        "登陆",
        "注册",
        "註冊",
        "图片查看",
        "图片预览",
        "视频播放",
        "聊天记录",
        "聊天文件",
        "文件传输",
        "语音通话",
        "视频通话",
        "聊天详情",
        "群公告",
        "群成员",
        "群设置",
        "发起群聊",
        "添加朋友",
        "语音聊天",
        "文件预览",
        "置顶",
        "发消息",
        "外部联系人",
        "全部",
        "未读",
        "已读",
        "标记",
        "日程",
        "会议",
        "邮件",
        "微盘",
        "open",
        "save",
        "save as",
        "export",
        "import",
        "choose",
        "select",
        "upload",
        "attach",
        "browse",
        "打开",
        "開啟",
        "存储",
        "存储为",
        "儲存",
        "儲存為",
        "保存",
        "另存为",
        "另存新檔",
        "导出",
        "匯出",
        "导入",
        "匯入",
        "选择",
        "选取",
        "選擇",
        "選取",
        "上传",
        "上傳",
        "untitled",
        "...",
        "…",
    };
    return words;
}

bool ContactTextFilter::containsLineBreak(std::string_view text) {
    for (const char32_t scalar : unicode::toUTF32(text)) {
        if ((scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 ||
            scalar == 0x2029) {
            return true;
        }
    }
    return false;
}

bool ContactTextFilter::readsAsMemberCount(std::string_view label) {
    static const TextPattern parenthesised(
        R"re(^\s*\(\s*\d+\+?\s*(?:人|位成员|名成员|成员|members?)?\s*\)\s*$)re");
    static const TextPattern withUnit(
        R"re(^\d[\d,.\s]*\+?\s*(?:members?|subscribers?|位成员|名成员|位订阅者|位訂閱者|人|成员)(?:[,，·•\s]+\d[\d,.\s]*\s*(?:online|人在线|人在線))?$)re");
    return (label.starts_with('(') && parenthesised.search(label)) || withUnit.search(label);
}

std::string ContactTextFilter::withPlainDashes(std::string name) {
    for (const std::string_view dash : {"\u2013", "\u2010"}) {
        for (auto at = name.find(dash); at != std::string::npos; at = name.find(dash, at + 1)) {
            name.replace(at, dash.size(), "-");
        }
    }
    return name;
}

std::optional<Conversation> ContactTextFilter::conversation(std::string_view text) {
    const auto texts = cleaned(text);
    if (!texts)
        return std::nullopt;
    const auto& [badgeFree, name] = *texts;
    if (name.empty() || unicode::graphemeCount(name) > maxNameCharacters)
        return std::nullopt;
    if (genericWords().count(unicode::lowercased(name)) > 0)
        return std::nullopt;
    if (hasEllipsisEnd(name) || refusedByFilter(name))
        return std::nullopt;
    return Conversation{name, name != badgeFree};
}

std::optional<std::string> ContactTextFilter::cleanChannelName(std::string_view text) {
    const auto texts = cleaned(text);
    if (!texts)
        return std::nullopt;
    const std::string& name = texts->second;
    if (name.empty() || unicode::graphemeCount(name) > maxNameCharacters)
        return std::nullopt;
    // NFKC has already written "…" as "...".
    if (hasEllipsisEnd(name))
        return std::nullopt;
    if (refusedByFilter(name))
        return std::nullopt;
    return name;
}

}  // namespace wayrune
