#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ContextProviders/Support/AppCatalog.hpp"

namespace wayrune {

// Turns a window title into the name of the document or project it shows, or nothing
// when it names none (an untitled document, a start page, a file dialog's title, the
// application's own name). All patterns are ICU regular expressions applied without
// regard to case; removing one replaces every match with the empty text.
struct WindowTitleNormalizer {
    // A leading edit mark ("* ", "• ").
    static const std::string_view leadingMarkerPattern;
    // Edit and save states at the end ("— Edited", "(read-only)", "— Saving…").
    static const std::array<std::string_view, 4> trailingMarkerPatterns;
    // Zoom, page and extension-host indications.
    static const std::array<std::string_view, 7> decorationPatterns;
    // Titles that name no document.
    static const std::array<std::string_view, 7> untitledPatterns;

    // The document title, at most 160 characters, or nothing (also for a title longer
    // than 16 KiB, which is not cleaned at all).
    static std::optional<std::string> normalize(const std::optional<std::string>& title,
                                                std::string_view appName,
                                                const std::optional<TitleAppProfile>& profile);
};

}  // namespace wayrune
