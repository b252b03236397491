#include "ContextProviders/WindowTitle/WindowTitleNormalizer.hpp"

#include <vector>

#include "ContextProviders/Support/TextCleaning.hpp"
#include "ContextProviders/Support/TextPattern.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

constexpr int kMaxMarkerPasses = 6;
constexpr std::size_t kMaxTitleLength = 160;
// Longest raw title cleaned, in bytes. Cleaning only shortens a title and the result is
// refused past 160 characters; a title far beyond that (a window can show any text) is
// refused before the patterns run over it on the capture worker.
constexpr std::size_t kMaxRawTitleBytes = 16 * 1024;

template <std::size_t N>
std::vector<TextPattern> compile(const std::array<std::string_view, N>& sources) {
    std::vector<TextPattern> patterns;
    patterns.reserve(N);
    for (const auto source : sources)
        patterns.emplace_back(source);
    return patterns;
}

std::string stripMarkers(std::string text) {
    static const TextPattern leading(WindowTitleNormalizer::leadingMarkerPattern);
    static const std::vector<TextPattern> trailing =
        compile(WindowTitleNormalizer::trailingMarkerPatterns);
    for (int pass = 0; pass < kMaxMarkerPasses; ++pass) {
        std::string next = leading.replaceAll(text);
        for (const TextPattern& pattern : trailing)
            next = pattern.replaceAll(next);
        next = unicode::trimWhiteSpace(next);
        if (next == text)
            return next;
        text = std::move(next);
    }
    return text;
}

}  // namespace

const std::string_view WindowTitleNormalizer::leadingMarkerPattern = R"(^\s*[*•●◆⏺]+\s*)";

// The labels reach these patterns after NFKC, which turns "…" into "...", so every
// ellipsis is accepted in both forms.
const std::array<std::string_view, 4> WindowTitleNormalizer::trailingMarkerPatterns{
    R"(\s*[—–\-]\s*(edited|已编辑|已編輯|modified|已修改|unsaved|未保存|locked|已锁定)\s*$)",
    R"(\s*[\[(（](modified|已修改|edited|read[- ]only|只读|唯讀|compatibility mode|兼容模式|相容模式|unsaved|未保存)[\])）]\s*$)",
    R"(\s*[—–\-]\s*(read[- ]only|只读|compatibility mode|兼容模式|saved|已保存|saving(?:…|\.\.\.)?|正在存储(?:…|\.\.\.)?)\s*$)",
    R"(\s*[*•●]+\s*$)",
};

const std::array<std::string_view, 7> WindowTitleNormalizer::decorationPatterns{
    R"(\s*@\s*\d+([.,]\d+)?\s*%.*$)",
    R"(\s*[—–\-]\s*(page|第)\s*\d+.*$)",
    R"(\s*[(（]\s*(page|第)\s*\d+[^)）]*[)）]\s*$)",
    R"(\s*[(（]\s*\d+([.,]\d+)?\s*%\s*[)）]\s*$)",
    R"(\s*[—–\-]\s*\d+([.,]\d+)?\s*%\s*$)",
    R"(\s*[—–\-]\s*obsidian\s+v[\d.]+\s*$)",
    R"(\s*\[extension development host\]\s*)",
};

const std::array<std::string_view, 7> WindowTitleNormalizer::untitledPatterns{
    R"(^(untitled|未命名|无标题|無標題|新文档|新建文档|document|文档|文稿|presentation|演示文稿|workbook|工作簿|book|sheet)\s*[-_ ]?\d*(\.\w+)?$)",
    R"(^(untitled|未命名)( (document|presentation|spreadsheet|file|文稿|文档))?\s*\d*(\.\w+)?$)",
    R"(^(new tab|新标签页|welcome|欢迎|get started|start page|home|主页|首页)$)",
    R"(^(recents?|recent files|drafts|all files|all projects|all folders|shared files|shared folders|starred|favorites|trash|deleted|community|plugins|widgets|templates|resources|projects|teams?|notifications|settings|preferences|account|profile|downloads?|updates?|sign in|log in|login|sign up|loading(\.\.\.|…)?)$)",
    R"(^(最近|最近使用|最近打开|草稿|草稿箱|所有文件|全部文件|全部项目|全部文件夹|共享文件|星标|已加星标|收藏|回收站|废纸篓|社区|插件|小组件|模板|资源|设置|偏好设置|通知|账户|个人资料|下载|更新|登录|登陆|注册|加载中(\.\.\.|…)?)$)",
    R"(^(open|save(\s+as)?|export(\s+as)?|import|choose|select|upload|attach)(\s+(a\s+)?(file|files|folder|directory|document|copy|attachment)s?)?(\.\.\.|…)?$)",
    R"(^(打开|開啟|存储为?|儲存為?|保存|另存为|另存新檔|导出为?|匯出為?|导入|匯入|选择|选取|選擇|選取|上传|上傳)(文件|文件夹|檔案|資料夾|文档|文稿|目录|附件)?(\.\.\.|…)?$)",
};

std::optional<std::string> WindowTitleNormalizer::normalize(
    const std::optional<std::string>& title, std::string_view appName,
    const std::optional<TitleAppProfile>& profile) {
    static const std::vector<TextPattern> decorations = compile(decorationPatterns);
    static const std::vector<TextPattern> untitled = compile(untitledPatterns);

    if (!title || title->size() > kMaxRawTitleBytes)
        return std::nullopt;
    std::string text = PathUtilities::normalizeLabel(*title);
    if (text.empty())
        return std::nullopt;

    std::vector<std::string> names{std::string(appName)};
    if (profile)
        names.insert(names.end(), profile->appNames.begin(), profile->appNames.end());

    text = stripMarkers(std::move(text));
    for (const TextPattern& decoration : decorations)
        text = decoration.replaceAll(text);
    text = stripMarkers(std::move(text));
    text = TextCleaning::strippingAppName(text, names);
    text = stripMarkers(std::move(text));

    if (profile && profile->strategy != TitleSegmentStrategy::whole) {
        const std::vector<std::string> pieces = TextCleaning::segments(text);
        if (!pieces.empty()) {
            text = profile->strategy == TitleSegmentStrategy::firstSegment ? pieces.front()
                                                                           : pieces.back();
        }
    }
    text = stripMarkers(unicode::trimWhiteSpace(text));

    if (text.empty() || unicode::graphemeCount(text) > kMaxTitleLength)
        return std::nullopt;
    for (const std::string& name : names) {
        if (unicode::equalsIgnoringCase(text, name))
            return std::nullopt;
    }
    for (const TextPattern& pattern : untitled) {
        if (pattern.search(text))
            return std::nullopt;
    }
    return text;
}

}  // namespace wayrune
