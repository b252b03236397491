#include "WayruneCore/PanelEvent.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

namespace {

std::size_t payloadHash(const PanelEvent::Appeared& e) {
    return hashFields(e.panel);
}
std::size_t payloadHash(const PanelEvent::FrameChanged& e) {
    return hashFields(e.panelID, e.frame);
}
std::size_t payloadHash(const PanelEvent::DirectoryChanged& e) {
    return hashFields(e.panelID, e.directory);
}
std::size_t payloadHash(const PanelEvent::AwaitingSave& e) {
    return hashFields(e.panelID);
}
std::size_t payloadHash(const PanelEvent::Dismissed& e) {
    return hashFields(e.panelID, e.confirmed, e.finalDirectory);
}

}  // namespace

Uuid PanelEvent::panelID() const {
    return std::visit(
        [](const auto& event) {
            if constexpr (std::is_same_v<std::decay_t<decltype(event)>, Appeared>) {
                return event.panel.id;
            } else {
                return event.panelID;
            }
        },
        value);
}

}  // namespace wayrune

std::size_t std::hash<wayrune::PanelEvent>::operator()(
    const wayrune::PanelEvent& event) const noexcept {
    std::size_t seed = event.value.index();
    wayrune::hashCombine(
        seed, std::visit([](const auto& e) { return wayrune::payloadHash(e); }, event.value));
    return seed;
}
