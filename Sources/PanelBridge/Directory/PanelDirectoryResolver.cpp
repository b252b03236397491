#include "PanelBridge/Directory/PanelDirectoryResolver.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/URLComponents.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

constexpr std::array<std::string_view, 9> standardHomeSubfolders{
    "Desktop", "Documents", "Downloads",    "Pictures", "Movies",
    "Music",   "Public",    "Applications", "Library"};

struct LocalizedName {
    std::string_view display;
    std::string_view english;
};

constexpr LocalizedName fixedLocalizedNames[] = {
    {"桌面", "Desktop"},
    {"デスクトップ", "Desktop"},
    {"데스크탑", "Desktop"},
    {"바탕화면", "Desktop"},
    {"Schreibtisch", "Desktop"},
    {"Bureau", "Desktop"},
    {"Escritorio", "Desktop"},
    {"Mesa", "Desktop"},
    {"Área de Trabalho", "Desktop"},
    {"Scrivania", "Desktop"},
    {"Bureaublad", "Desktop"},
    {"Рабочий стол", "Desktop"},
    {"文稿", "Documents"},
    {"文件", "Documents"},
    {"書類", "Documents"},
    {"문서", "Documents"},
    {"Dokumente", "Documents"},
    {"Documentos", "Documents"},
    {"Documenti", "Documents"},
    {"Documenten", "Documents"},
    {"Документы", "Documents"},
    {"下载", "Downloads"},
    {"下載", "Downloads"},
    {"ダウンロード", "Downloads"},
    {"다운로드", "Downloads"},
    {"Téléchargements", "Downloads"},
    {"Descargas", "Downloads"},
    {"Transferências", "Downloads"},
    {"Загрузки", "Downloads"},
    {"图片", "Pictures"},
    {"圖片", "Pictures"},
    {"ピクチャ", "Pictures"},
    {"사진", "Pictures"},
    {"Bilder", "Pictures"},
    {"Images", "Pictures"},
    {"Imágenes", "Pictures"},
    {"Imagens", "Pictures"},
    {"Immagini", "Pictures"},
    {"Afbeeldingen", "Pictures"},
    {"Изображения", "Pictures"},
    {"影片", "Movies"},
    {"ムービー", "Movies"},
    {"동영상", "Movies"},
    {"Filme", "Movies"},
    {"Vidéos", "Movies"},
    {"Películas", "Movies"},
    {"Filmes", "Movies"},
    {"Filmati", "Movies"},
    {"Films", "Movies"},
    {"Фильмы", "Movies"},
    {"音乐", "Music"},
    {"音樂", "Music"},
    {"ミュージック", "Music"},
    {"음악", "Music"},
    {"Musik", "Music"},
    {"Musique", "Music"},
    {"Música", "Music"},
    {"Musica", "Music"},
    {"Muziek", "Music"},
    {"Музыка", "Music"},
    {"公共", "Public"},
    {"パブリック", "Public"},
    {"공유", "Public"},
    {"Öffentlich", "Public"},
    {"Público", "Public"},
    {"Pubblica", "Public"},
    {"Openbaar", "Public"},
    {"Общие", "Public"},
};

std::string lastComponent(const std::string& path) {
    auto end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    const auto slash = path.rfind('/', end == 0 ? 0 : end - 1);
    if (slash == std::string::npos)
        return path.substr(0, end);
    if (end == 1 && path[0] == '/')
        return "/";
    return path.substr(slash + 1, end - slash - 1);
}

std::optional<std::string> trimmedName(const std::optional<std::string>& name) {
    if (!name)
        return std::nullopt;
    auto trimmed = unicode::trimWhiteSpace(*name);
    if (trimmed.empty())
        return std::nullopt;
    return trimmed;
}

// An evidence entry as a normalised path: a file URL's path, or an absolute or home-
// relative path; anything else is no path.
std::optional<std::string> entryPath(const std::string& entry) {
    std::string text;
    if (entry.starts_with("file:")) {
        // Only a URL that parses as one: a text that merely begins with "file:", read as a
        // path, would name a folder below the current one.
        auto filePath = URLComponents::filePathOf(entry);
        if (!filePath)
            return std::nullopt;
        text = std::move(*filePath);
    } else if (entry.starts_with("/") || entry.starts_with("~")) {
        text = entry;
    } else {
        return std::nullopt;
    }
    auto path = PathUtilities::normalizeDirectory(text);
    if (path.empty())
        return std::nullopt;
    return path;
}

}  // namespace

PanelDirectoryResolver::PanelDirectoryResolver(const PanelFileSystem& files) : files(files) {}

std::string PanelDirectoryResolver::parentPath(const std::string& path) {
    if (path.empty())
        return "";
    auto end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    const auto slash = path.rfind('/', end - 1);
    if (slash == std::string::npos)
        return "";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string PanelDirectoryResolver::appendingComponent(const std::string& path,
                                                       const std::string& name) {
    if (path.empty())
        return name;
    if (path.ends_with("/"))
        return path + name;
    return path + "/" + name;
}

bool PanelDirectoryResolver::isSafeComponent(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

const std::map<std::string, std::string>& PanelDirectoryResolver::localizedHomeFolders() const {
    if (!localized) {
        std::map<std::string, std::string> table;
        for (const auto& [display, english] : fixedLocalizedNames) {
            table[std::string(display)] = std::string(english);
        }
        const auto home = files.homeDirectory();
        for (const auto name : standardHomeSubfolders) {
            const auto shown = files.displayName(appendingComponent(home, std::string(name)));
            if (!shown)
                continue;
            const auto trimmed = unicode::trimWhiteSpace(*shown);
            if (!trimmed.empty() && trimmed != name)
                table[trimmed] = std::string(name);
        }
        localized = std::move(table);
    }
    return *localized;
}

const std::string& PanelDirectoryResolver::rootVolumeDisplayName() const {
    if (!rootName) {
        rootName =
            unicode::lowercased(unicode::trimWhiteSpace(files.displayName("/").value_or("")));
    }
    return *rootName;
}

std::optional<std::string> PanelDirectoryResolver::canonicalHomeSubfolder(
    const std::string& popupName, const std::string& home) const {
    const auto& table = localizedHomeFolders();
    if (const auto found = table.find(popupName); found != table.end())
        return found->second;
    const auto lowered = unicode::lowercased(popupName);
    for (const auto& [display, english] : table) {
        if (unicode::lowercased(display) == lowered)
            return english;
    }
    for (const auto name : standardHomeSubfolders) {
        const auto path = appendingComponent(home, std::string(name));
        if (!files.exists(path))
            continue;
        const auto shown = files.displayName(path);
        if (shown && unicode::equalsIgnoringCase(*shown, popupName))
            return std::string(name);
    }
    return std::nullopt;
}

bool PanelDirectoryResolver::nameMatches(const std::string& path, const std::string& name,
                                         const std::string& home) const {
    const auto last = lastComponent(path);
    if (last == name || unicode::equalsIgnoringCase(last, name))
        return true;
    if (const auto canonical = canonicalHomeSubfolder(name, home);
        canonical && unicode::equalsIgnoringCase(last, *canonical)) {
        return true;
    }
    if (files.exists(path)) {
        const auto shown = files.displayName(path);
        if (shown && unicode::equalsIgnoringCase(*shown, name))
            return true;
    }
    if (path == home) {
        const auto shortName = files.userShortName();
        const auto fullName = files.userFullName();
        if ((!shortName.empty() && name == shortName) || name == "~" ||
            (!fullName.empty() && name == fullName)) {
            return true;
        }
    }
    if (path == "/") {
        const auto lowered = unicode::lowercased(name);
        if (name == "/" || lowered == "macintosh hd")
            return true;
        if (!rootVolumeDisplayName().empty() && rootVolumeDisplayName() == lowered)
            return true;
    }
    return false;
}

std::optional<std::string> PanelDirectoryResolver::resolveExplicit(
    const std::vector<std::string>& documentURLs, const std::vector<std::string>& itemURLs,
    const std::vector<std::string>& collectionDirectoryURLs,
    const std::optional<std::string>& popUpName, const std::string& home,
    const DirectoryExists& directoryExists) const {
    const auto name = trimmedName(popUpName);
    const auto fits = [&](const std::string& path) {
        return !name || nameMatches(path, *name, home);
    };

    for (const auto& entry : documentURLs) {
        const auto path = entryPath(entry);
        if (!path)
            continue;
        const auto candidate = directoryExists(*path) ? *path : parentPath(*path);
        if (!candidate.empty() && directoryExists(candidate) && fits(candidate)) {
            return PathUtilities::normalizeDirectory(candidate);
        }
    }
    for (const auto& entry : collectionDirectoryURLs) {
        const auto path = entryPath(entry);
        if (path && directoryExists(*path) && fits(*path))
            return *path;
    }
    std::map<std::string, int> votes;
    for (const auto& entry : itemURLs) {
        const auto path = entryPath(entry);
        if (!path)
            continue;
        const auto parent = parentPath(*path);
        if (parent.empty())
            continue;
        const auto normalized = PathUtilities::normalizeDirectory(parent);
        if (!normalized.empty())
            ++votes[normalized];
    }
    std::vector<std::pair<std::string, int>> ranked(votes.begin(), votes.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second)
            return a.second > b.second;
        return a.first.size() > b.first.size();
    });
    for (const auto& [parent, count] : ranked) {
        if (fits(parent))
            return parent;
        if (!name)
            break;
    }
    return std::nullopt;
}

std::optional<std::string> PanelDirectoryResolver::resolve(
    const std::vector<std::string>& documentURLs, const std::vector<std::string>& itemURLs,
    const std::vector<std::string>& collectionDirectoryURLs,
    const std::optional<std::string>& popUpName, const std::optional<std::string>& previous,
    const std::vector<std::string>& hintDirectories, const std::string& home,
    const DirectoryExists& directoryExists) const {
    if (auto found = resolveExplicit(documentURLs, itemURLs, collectionDirectoryURLs, popUpName,
                                     home, directoryExists)) {
        return found;
    }
    const auto name = trimmedName(popUpName);
    if (!name) {
        if (!previous)
            return std::nullopt;
        auto normalized = PathUtilities::normalizeDirectory(*previous);
        if (normalized.empty())
            return std::nullopt;
        return normalized;
    }
    // The pop-up's text comes from another process: it may be appended to a folder path
    // only when it is one plain path component.
    const bool appendable = isSafeComponent(*name);

    if (previous) {
        const auto prior = PathUtilities::normalizeDirectory(*previous);
        if (!prior.empty()) {
            if (nameMatches(prior, *name, home))
                return prior;
            if (appendable) {
                const auto child = appendingComponent(prior, *name);
                if (directoryExists(child))
                    return child;
            }
            for (auto up = parentPath(prior); !up.empty() && up != "/"; up = parentPath(up)) {
                if (nameMatches(up, *name, home))
                    return up;
            }
        }
    }

    std::vector<std::string> candidates;
    for (const auto& hint : hintDirectories) {
        const auto base = PathUtilities::normalizeDirectory(hint);
        if (base.empty())
            continue;
        std::optional<std::string> candidate;
        if (nameMatches(base, *name, home) && directoryExists(base)) {
            candidate = base;
        } else if (const auto child = appendable ? PathUtilities::normalizeDirectory(
                                                       appendingComponent(base, *name))
                                                 : std::string();
                   !child.empty() && directoryExists(child)) {
            candidate = child;
        } else {
            for (auto up = parentPath(base); !up.empty() && up != "/"; up = parentPath(up)) {
                if (nameMatches(up, *name, home) && directoryExists(up)) {
                    candidate = PathUtilities::normalizeDirectory(up);
                    break;
                }
            }
        }
        if (candidate &&
            std::find(candidates.begin(), candidates.end(), *candidate) == candidates.end()) {
            candidates.push_back(*candidate);
        }
    }
    if (candidates.size() == 1)
        return candidates.front();
    if (candidates.size() > 1)
        return std::nullopt;

    if (nameMatches(home, *name, home))
        return home;
    const auto canonical = canonicalHomeSubfolder(*name, home);
    std::vector<std::string> fallbacks;
    if (canonical) {
        fallbacks.push_back(appendingComponent(home, *canonical));
    } else if (appendable) {
        fallbacks.push_back(appendingComponent(home, *name));
    }
    if (appendable) {
        fallbacks.push_back("/Volumes/" + *name);
        fallbacks.push_back("/" + *name);
    }
    for (const auto& path : fallbacks) {
        if (directoryExists(path))
            return PathUtilities::normalizeDirectory(path);
    }
    return std::nullopt;
}

}  // namespace wayrune
