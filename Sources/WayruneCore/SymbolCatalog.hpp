#pragma once

#include <span>
#include <string_view>

namespace wayrune {

// The one table of the symbols the interface draws. Views name a symbol by its symbol
// name ("folder.fill"); the toolkit layer looks the name up here and loads the
// freedesktop icon-theme icon, or draws the fallback glyph when the theme has none, so a
// missing theme never leaves an empty button.
struct SymbolCatalogEntry {
    std::string_view symbolName;
    std::string_view themeIconName;  // a freedesktop icon name, "-symbolic" where one exists
    std::string_view fallbackGlyph;  // one UTF-8 character from the common symbol blocks
};

namespace SymbolCatalog {

// Every entry, sorted by symbol name; no name occurs twice.
std::span<const SymbolCatalogEntry> entries();

// The entry for a symbol name, or null for a name the catalogue does not know.
const SymbolCatalogEntry* find(std::string_view symbolName);

}  // namespace SymbolCatalog
}  // namespace wayrune
