#include "PanelBridge/Driver/AXNodeRef.hpp"

#include "WayruneCore/Hashing.hpp"

namespace wayrune {

std::string AXNodeRef::description() const {
    if (const auto number = mockNumber())
        return "mock#" + std::to_string(*number);
    return "ax#" + std::to_string(std::hash<AXElementBox>{}(*elementBox()));
}

}  // namespace wayrune

std::size_t std::hash<wayrune::AXNodeRef>::operator()(
    const wayrune::AXNodeRef& node) const noexcept {
    std::size_t seed = 0;
    wayrune::hashCombine(seed, node.storage.index());
    if (const auto box = node.elementBox()) {
        wayrune::hashCombine(seed, std::hash<wayrune::AXElementBox>{}(*box));
    } else {
        wayrune::hashCombine(seed, std::hash<std::int64_t>{}(*node.mockNumber()));
    }
    return seed;
}
