#include "WayruneCore/FolderCandidate.hpp"

#include "WayruneCore/Hashing.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

FolderCandidate::FolderCandidate(std::string path, std::optional<std::string> displayName,
                                 Source source, ConfidenceTier confidence, bool isAvailable,
                                 std::optional<Uuid> ruleID, const FileSystemProbe& probe)
    : path(std::move(path)),
      source(source),
      confidence(confidence),
      isAvailable(isAvailable),
      ruleID(ruleID) {
    this->displayName =
        displayName ? std::move(*displayName) : PathUtilities::displayName(this->path, probe);
}

std::string FolderCandidate::id() const {
    return std::string(toText(source)) + ":" + path;
}

nlohmann::json FolderCandidate::toJSON(JSONDateForm dates) const {
    return JSONObjectWriter(dates)
        .set("path", path)
        .set("displayName", displayName)
        .set("source", source)
        .set("confidence", confidence)
        .set("isAvailable", isAvailable)
        .set("ruleID", ruleID)
        .take();
}

FolderCandidate FolderCandidate::fromJSON(const nlohmann::json& j, JSONDateForm dates) {
    const JSONObjectReader r(j, "FolderCandidate", dates);
    FolderCandidate candidate;
    candidate.path = r.required<std::string>("path");
    candidate.displayName = r.required<std::string>("displayName");
    candidate.source = r.required<Source>("source");
    candidate.confidence = r.required<ConfidenceTier>("confidence");
    candidate.isAvailable = r.required<bool>("isAvailable");
    candidate.ruleID = r.optional<Uuid>("ruleID");
    return candidate;
}

}  // namespace wayrune

std::size_t std::hash<wayrune::FolderCandidate>::operator()(
    const wayrune::FolderCandidate& c) const noexcept {
    return wayrune::hashFields(c.path, c.displayName, c.source, c.confidence, c.isAvailable,
                               c.ruleID);
}
