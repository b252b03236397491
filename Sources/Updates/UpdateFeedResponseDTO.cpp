#include "Updates/UpdateFeedResponseDTO.hpp"

#include "WayruneCore/JSONCoding.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

UpdateFeedResponseDTO UpdateFeedResponseDTO::fromJSON(const nlohmann::json& j) {
    const JSONObjectReader r(j, "UpdateFeedResponseDTO", JSONDateForm::secondsSince1970);
    UpdateFeedResponseDTO answer;
    answer.latestVersion = r.required<std::string>("latestVersion");
    answer.downloadURL = r.optional<std::string>("downloadURL");
    answer.releaseNotesURL = r.optional<std::string>("releaseNotesURL");
    answer.minimumSystemVersion = r.optional<std::string>("minimumSystemVersion");
    answer.sha256 = r.optional<std::string>("sha256");
    answer.isUpdateAvailable = r.optional<bool>("isUpdateAvailable");
    // A blank version would be "newer" than any other text and announce an update
    // without a version: the answer says nothing usable.
    if (unicode::trimWhiteSpace(answer.latestVersion).empty()) {
        throw WayruneError::invalidInput("UpdateFeedResponseDTO \"latestVersion\" is empty");
    }
    return answer;
}

}  // namespace wayrune
