#include "WayruneCore/UpdateCheckResult.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

nlohmann::json UpdateCheckResult::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("currentVersion", currentVersion)
        .set("latestVersion", latestVersion)
        .set("isUpdateAvailable", isUpdateAvailable)
        .set("downloadURL", downloadURL)
        .set("releaseNotesURL", releaseNotesURL)
        .set("minimumSystemVersion", minimumSystemVersion)
        .set("sha256", sha256)
        .setDate("checkedAt", checkedAt)
        .take();
}

UpdateCheckResult UpdateCheckResult::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "UpdateCheckResult", dates);
    UpdateCheckResult result;
    result.currentVersion = r.required<std::string>("currentVersion");
    result.latestVersion = r.required<std::string>("latestVersion");
    result.isUpdateAvailable = r.required<bool>("isUpdateAvailable");
    result.downloadURL = r.optional<std::string>("downloadURL");
    result.releaseNotesURL = r.optional<std::string>("releaseNotesURL");
    result.minimumSystemVersion = r.optional<std::string>("minimumSystemVersion");
    result.sha256 = r.optional<std::string>("sha256");
    result.checkedAt = r.date("checkedAt");
    return result;
}

}  // namespace wayrune

std::size_t std::hash<wayrune::UpdateCheckResult>::operator()(
    const wayrune::UpdateCheckResult& r) const noexcept {
    return wayrune::hashFields(r.currentVersion, r.latestVersion, r.isUpdateAvailable,
                               r.downloadURL, r.releaseNotesURL, r.minimumSystemVersion, r.sha256,
                               r.checkedAt);
}
