#pragma once

#include <functional>
#include <optional>
#include <string>

#include "WayruneCore/ActionType.hpp"
#include "WayruneCore/EnumText.hpp"
#include "WayruneCore/FileSystemProbe.hpp"
#include "WayruneCore/JSONCoding.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

// One folder offered for a dialog, with where it comes from and how strongly it is
// recommended. The record checks nothing.
struct FolderCandidate {
    // Where a candidate comes from: a rule of the dialog's own side, a rule of the other
    // side, the recent folders, an open Finder window, a favourite.
    enum class Source { rule, borrowed, recent, finderWindow, favorite };

    std::string path;
    std::string displayName;
    Source source = Source::rule;
    ConfidenceTier confidence = ConfidenceTier::none;
    bool isAvailable = false;  // whether the folder was usable when the candidate was made
    std::optional<Uuid> ruleID;

    FolderCandidate() = default;
    // Stores the fields as given; without a display name the candidate takes
    // PathUtilities::displayName of the path ("/", "~", the last component).
    FolderCandidate(std::string path, std::optional<std::string> displayName, Source source,
                    ConfidenceTier confidence, bool isAvailable,
                    std::optional<Uuid> ruleID = std::nullopt,
                    const FileSystemProbe& probe = systemFileSystemProbe());

    // "<source>:<path>", e.g. "recent:/Volumes/Work/Reports": candidates for one folder
    // from different sources are listed apart.
    std::string id() const;

    bool operator==(const FolderCandidate&) const = default;

    // JSON keys are the field names; "ruleID" only when present.
    nlohmann::json toJSON(JSONDateForm dates = JSONDateForm::secondsSince1970) const;
    static FolderCandidate fromJSON(const nlohmann::json& j,
                                    JSONDateForm dates = JSONDateForm::secondsSince1970);
};

template <>
struct EnumCases<FolderCandidate::Source> {
    using Source = FolderCandidate::Source;
    static constexpr std::array cases{
        std::pair{Source::rule, std::string_view{"rule"}},
        std::pair{Source::borrowed, std::string_view{"borrowed"}},
        std::pair{Source::recent, std::string_view{"recent"}},
        std::pair{Source::finderWindow, std::string_view{"finderWindow"}},
        std::pair{Source::favorite, std::string_view{"favorite"}},
    };
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::FolderCandidate> {
    std::size_t operator()(const wayrune::FolderCandidate& candidate) const noexcept;
};
