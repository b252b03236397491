#include "WayruneCore/JumpOutcome.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

namespace {

std::size_t payloadHash(const JumpOutcome::Succeeded& o) {
    return hashFields(o.directory, o.undo, o.filenameRestored);
}
std::size_t payloadHash(const JumpOutcome::TargetUnavailable& o) {
    return hashFields(o.directory);
}
std::size_t payloadHash(const JumpOutcome::Undone& o) {
    return hashFields(o.directory);
}
std::size_t payloadHash(const JumpOutcome::Failed& o) {
    return hashFields(o.reason);
}
std::size_t payloadHash(const JumpOutcome::CancelledUserTyping&) {
    return 0;
}
std::size_t payloadHash(const JumpOutcome::PanelGone&) {
    return 0;
}

}  // namespace

}  // namespace wayrune

std::size_t std::hash<wayrune::JumpOutcome>::operator()(
    const wayrune::JumpOutcome& outcome) const noexcept {
    std::size_t seed = outcome.value.index();
    wayrune::hashCombine(
        seed, std::visit([](const auto& o) { return wayrune::payloadHash(o); }, outcome.value));
    return seed;
}
