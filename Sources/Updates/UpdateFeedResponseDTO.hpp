#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace wayrune {

// The update feed's answer as it arrives, before anything in it is trusted.
struct UpdateFeedResponseDTO {
    std::string latestVersion;
    std::optional<std::string> downloadURL;
    std::optional<std::string> releaseNotesURL;
    std::optional<std::string> minimumSystemVersion;
    std::optional<std::string> sha256;
    // Checked for its type only: availability is always decided by comparing versions.
    std::optional<bool> isUpdateAvailable;

    bool operator==(const UpdateFeedResponseDTO&) const = default;

    // Strict: the answer must be an object with a non-blank text "latestVersion"; a key
    // present with another type than its field's fails the whole answer, null reads as
    // absent, unknown keys are ignored. Throws WayruneError::invalidInput naming the key.
    static UpdateFeedResponseDTO fromJSON(const nlohmann::json& j);
};

}  // namespace wayrune
