#include "PanelBridge/Detection/PanelLexicon.hpp"

#include <unicode/uchar.h>

#include <algorithm>

#include "WayruneCore/Unicode.hpp"

namespace wayrune::PanelLexicon {

namespace {

std::vector<std::string_view> joined(const std::vector<std::string_view>& a,
                                     const std::vector<std::string_view>& b) {
    auto result = a;
    result.insert(result.end(), b.begin(), b.end());
    return result;
}

bool isLineBreak(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Trims white space but keeps line breaks at the ends.
std::u32string trimSpaces(std::u32string text) {
    const auto isSpace = [](char32_t c) { return unicode::isWhiteSpace(c) && !isLineBreak(c); };
    while (!text.empty() && isSpace(text.back()))
        text.pop_back();
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    text.erase(text.begin(), first);
    return text;
}

}  // namespace

const std::vector<std::string_view> filenameFieldIdentifiers{
    "saveAsNameTextField", "NSSavePanelNameField", "SaveAsNameField"};
const std::vector<std::string_view> tagsLabels{"tags", "标签", "標籤"};
const std::vector<std::string_view> filenameLabels{"save as", "export as", "存储为", "儲存為",
                                                   "另存为",  "导出为",    "匯出為"};
const std::vector<std::string_view> genericNameLabels{"name", "名称", "名稱"};
const std::vector<std::string_view> saveAccessoryLabels{"tags", "where", "标签", "標籤", "位置"};
const std::vector<std::string_view> saveLabels = joined(filenameLabels, saveAccessoryLabels);
const std::vector<std::string_view> saveButtons{
    "save",  "save as", "export", "download", "speichern", "enregistrer", "guardar",
    "salva", "저장",    "保存",   "存储",     "儲存",      "储存",        "另存为",
    "导出",  "匯出",    "輸出",   "下载",     "下載"};
const std::vector<std::string_view> openButtons{
    "open",   "choose", "select", "upload", "import", "insert", "attach", "add",  "öffnen",
    "ouvrir", "abrir",  "apri",   "開く",   "열기",   "打开",   "打開",   "选择", "選擇",
    "選取",   "上传",   "上傳",   "导入",   "匯入",   "插入",   "附加",   "添加"};
const std::vector<std::string_view> cancelButtons{"cancel",  "abbrechen",  "annuler", "cancelar",
                                                  "annulla", "キャンセル", "취소",    "取消"};
const std::vector<std::string_view> saveTitles{"save", "export", "保存", "存储",
                                               "儲存", "导出",   "匯出", "另存为"};
const std::vector<std::string_view> openTitles{"open",   "choose", "upload", "select",
                                               "import", "打开",   "打開",   "选择",
                                               "選擇",   "上传",   "上傳",   "导入"};
const std::vector<std::string_view> nonPathPopUpHints{"format", "file type", "type", "enable",
                                                      "show",   "格式",      "类型", "類型",
                                                      "启用",   "啟用",      "显示"};
const std::vector<std::string_view> goToLabels{
    "go to the folder",  "go to folder",     "前往文件夹",      "前往檔案夾",
    "gehe zum ordner",   "aller au dossier", "ir a la carpeta", "ir para a pasta",
    "vai alla cartella", "フォルダへ移動",   "폴더로 이동"};
const std::vector<std::string_view> auxiliaryDialogLabels = joined(
    goToLabels, {"new folder", "新建文件夹", "新增檔案夾", "neuer ordner", "nouveau dossier",
                 "nueva carpeta", "nova pasta", "nuova cartella", "新規フォルダ", "새 폴더"});
const std::vector<std::string_view> goToButtons{"go", "前往", "打开", "open"};

std::string normalize(std::string_view text) {
    auto scalars = unicode::toUTF32(unicode::lowercased(unicode::trimWhiteSpace(text)));
    for (const std::u32string_view suffix : {U"…:", U"…", U"...", U":", U"："}) {
        if (scalars.size() >= suffix.size() &&
            std::u32string_view(scalars).substr(scalars.size() - suffix.size()) == suffix) {
            scalars.resize(scalars.size() - suffix.size());
            scalars = trimSpaces(std::move(scalars));
        }
    }
    return unicode::fromUTF32(scalars);
}

bool containsCJK(std::string_view text) {
    for (const auto c : unicode::toUTF32(text)) {
        if ((c >= 0x3000 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
            (c >= 0xF900 && c <= 0xFAFF)) {
            return true;
        }
    }
    return false;
}

bool matches(std::string_view text, std::span<const std::string_view> labels) {
    const auto normalized = normalize(text);
    if (normalized.empty())
        return false;
    return std::any_of(labels.begin(), labels.end(), [&](std::string_view label) {
        if (normalized == label)
            return true;
        if (containsCJK(label))
            return normalized.find(label) != std::string::npos;
        return normalized.size() > label.size() && normalized.starts_with(label) &&
               normalized[label.size()] == ' ';
    });
}

bool titleMatches(std::string_view text, std::span<const std::string_view> labels) {
    const auto normalized = normalize(text);
    if (normalized.empty())
        return false;
    std::vector<std::string> words;
    std::u32string word;
    for (const auto c : unicode::toUTF32(normalized)) {
        if (u_isalpha(static_cast<UChar32>(c))) {
            word.push_back(c);
        } else if (!word.empty()) {
            words.push_back(unicode::fromUTF32(word));
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(unicode::fromUTF32(word));
    return std::any_of(labels.begin(), labels.end(), [&](std::string_view label) {
        if (containsCJK(label) || label.find(' ') != std::string_view::npos) {
            return normalized.find(label) != std::string::npos;
        }
        return std::find(words.begin(), words.end(), label) != words.end();
    });
}

}  // namespace wayrune::PanelLexicon
