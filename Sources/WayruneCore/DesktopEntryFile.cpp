#include "WayruneCore/DesktopEntryFile.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include "WayruneCore/Unicode.hpp"

namespace wayrune::DesktopEntryFile {

std::string unescaped(std::string_view value) {
    std::string text;
    text.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i]) {
            case 's':
                text += ' ';
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            default:
                text += value[i];
                break;
        }
    }
    return text;
}

Keys parse(std::string_view content) {
    Keys keys;
    bool inMainGroup = false;
    while (!content.empty()) {
        const auto end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inMainGroup || equals == std::string_view::npos)
            continue;
        std::string key = unicode::trimWhiteSpace(line.substr(0, equals));
        if (keys.contains(key))
            continue;
        const std::string value = unicode::trimWhiteSpace(line.substr(equals + 1));
        keys.emplace(std::move(key), unicode::toValidUTF8(unescaped(value)));
    }
    return keys;
}

std::optional<Keys> read(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || error)
        return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > maxBytes)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // No more than was measured is read, even if the file grew since.
    std::string content(static_cast<std::size_t>(size), '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(in.gcount()));
    return parse(content);
}

}  // namespace wayrune::DesktopEntryFile
