#include "LinuxAccessibility/Bus/SelfRoutingAtspiSource.hpp"

#include <utility>

namespace wayrune {

SelfRoutingAtspiSource::SelfRoutingAtspiSource(std::unique_ptr<AtspiSource> bus,
                                               std::unique_ptr<AtspiSource> self,
                                               std::int32_t selfPID)
    : bus(std::move(bus)), self(std::move(self)), selfPID(selfPID) {}

SelfRoutingAtspiSource::~SelfRoutingAtspiSource() {
    if (bus)
        bus->setEventHandler(nullptr);
    if (self)
        self->setEventHandler(nullptr);
}

std::pair<AtspiSource*, AtspiNode> SelfRoutingAtspiSource::route(AtspiNode node) const {
    if (node == 0)
        return {nullptr, 0};
    if (isSelfNode(node))
        return {self.get(), node & ~selfBit};
    return {bus.get(), node};
}

std::vector<AtspiNode> SelfRoutingAtspiSource::fromSelf(std::vector<AtspiNode> nodes) {
    for (auto& node : nodes)
        node = fromSelf(node);
    return nodes;
}

std::vector<AtspiNode> SelfRoutingAtspiSource::applications() {
    std::vector<AtspiNode> result;
    if (bus) {
        for (const auto app : bus->applications()) {
            // The bus's view of this process is never asked; the in-process one stands in.
            if (bus->processOf(app) != selfPID && !isSelfNode(app))
                result.push_back(app);
        }
    }
    for (const auto app : self->applications())
        result.push_back(fromSelf(app));
    return result;
}

std::optional<std::int32_t> SelfRoutingAtspiSource::processOf(AtspiNode node) {
    const auto [source, local] = route(node);
    if (!source)
        return std::nullopt;
    if (source == self.get())
        return source->processOf(local) ? std::optional(selfPID) : std::nullopt;
    return source->processOf(local);
}

AtspiNode SelfRoutingAtspiSource::applicationOf(AtspiNode node) {
    const auto [source, local] = route(node);
    if (!source)
        return 0;
    const auto app = source->applicationOf(local);
    return source == self.get() ? fromSelf(app) : app;
}

std::string SelfRoutingAtspiSource::toolkitName(AtspiNode application) {
    const auto [source, local] = route(application);
    return source ? source->toolkitName(local) : std::string();
}

std::string SelfRoutingAtspiSource::toolkitVersion(AtspiNode application) {
    const auto [source, local] = route(application);
    return source ? source->toolkitVersion(local) : std::string();
}

bool SelfRoutingAtspiSource::isResponding(AtspiNode node) {
    const auto [source, local] = route(node);
    return !source || source->isResponding(local);
}

std::uint64_t SelfRoutingAtspiSource::unansweredReads() const {
    return (bus ? bus->unansweredReads() : 0) + self->unansweredReads();
}

std::string SelfRoutingAtspiSource::role(AtspiNode node) {
    const auto [source, local] = route(node);
    return source ? source->role(local) : std::string();
}

std::string SelfRoutingAtspiSource::name(AtspiNode node) {
    const auto [source, local] = route(node);
    return source ? source->name(local) : std::string();
}

std::string SelfRoutingAtspiSource::description(AtspiNode node) {
    const auto [source, local] = route(node);
    return source ? source->description(local) : std::string();
}

std::string SelfRoutingAtspiSource::accessibleId(AtspiNode node) {
    const auto [source, local] = route(node);
    return source ? source->accessibleId(local) : std::string();
}

AccessibleStates SelfRoutingAtspiSource::states(AtspiNode node) {
    const auto [source, local] = route(node);
    return source ? source->states(local) : AccessibleStates{AccessibleState::defunct};
}

AtspiNode SelfRoutingAtspiSource::parent(AtspiNode node) {
    const auto [source, local] = route(node);
    if (!source)
        return 0;
    const auto up = source->parent(local);
    return source == self.get() ? fromSelf(up) : up;
}

std::int32_t SelfRoutingAtspiSource::childCount(AtspiNode node) {
    const auto [source, local] = route(node);
    return source ? source->childCount(local) : 0;
}

AtspiNode SelfRoutingAtspiSource::childAt(AtspiNode node, std::int32_t index) {
    const auto [source, local] = route(node);
    if (!source)
        return 0;
    const auto child = source->childAt(local, index);
    return source == self.get() ? fromSelf(child) : child;
}

std::vector<AtspiNode> SelfRoutingAtspiSource::children(AtspiNode node) {
    const auto [source, local] = route(node);
    if (!source)
        return {};
    auto listed = source->children(local);
    return source == self.get() ? fromSelf(std::move(listed)) : listed;
}

bool SelfRoutingAtspiSource::asksTogether(AtspiNode node) {
    const auto [source, local] = route(node);
    return source && source->asksTogether(local);
}

void SelfRoutingAtspiSource::readAhead(
    const std::vector<std::pair<AtspiNode, ReadAhead>>& objects) {
    std::vector<std::pair<AtspiNode, ReadAhead>> ofBus;
    std::vector<std::pair<AtspiNode, ReadAhead>> ofSelf;
    for (const auto& [node, questions] : objects) {
        const auto [source, local] = route(node);
        if (source)
            (source == self.get() ? ofSelf : ofBus).emplace_back(local, questions);
    }
    if (bus && !ofBus.empty())
        bus->readAhead(ofBus);
    if (!ofSelf.empty())
        self->readAhead(ofSelf);
}

std::optional<AtspiRect> SelfRoutingAtspiSource::extents(AtspiNode node) {
    const auto [source, local] = route(node);
    return source ? source->extents(local) : std::nullopt;
}

std::optional<AtspiText> SelfRoutingAtspiSource::text(AtspiNode node) {
    const auto [source, local] = route(node);
    return source ? source->text(local) : std::nullopt;
}

bool SelfRoutingAtspiSource::isEditableText(AtspiNode node) {
    const auto [source, local] = route(node);
    return source && source->isEditableText(local);
}

std::vector<AtspiNode> SelfRoutingAtspiSource::labelledBy(AtspiNode node) {
    const auto [source, local] = route(node);
    if (!source)
        return {};
    auto labels = source->labelledBy(local);
    return source == self.get() ? fromSelf(std::move(labels)) : labels;
}

std::map<std::string, std::string> SelfRoutingAtspiSource::attributes(AtspiNode node) {
    const auto [source, local] = route(node);
    return source ? source->attributes(local) : std::map<std::string, std::string>{};
}

std::map<std::string, std::string> SelfRoutingAtspiSource::documentAttributes(AtspiNode node) {
    const auto [source, local] = route(node);
    return source ? source->documentAttributes(local) : std::map<std::string, std::string>{};
}

std::vector<AtspiNode> SelfRoutingAtspiSource::selectedChildren(AtspiNode node) {
    const auto [source, local] = route(node);
    if (!source)
        return {};
    auto selected = source->selectedChildren(local);
    return source == self.get() ? fromSelf(std::move(selected)) : selected;
}

std::vector<std::string> SelfRoutingAtspiSource::actions(AtspiNode node) {
    const auto [source, local] = route(node);
    return source ? source->actions(local) : std::vector<std::string>{};
}

AtspiNode SelfRoutingAtspiSource::findDescendant(AtspiNode root, AccessibleStates required,
                                                 const std::vector<std::string>& roles,
                                                 std::int32_t limit) {
    const auto [source, local] = route(root);
    if (!source)
        return 0;
    const auto found = source->findDescendant(local, required, roles, limit);
    return source == self.get() ? fromSelf(found) : found;
}

bool SelfRoutingAtspiSource::doAction(AtspiNode node, std::string_view actionName) {
    const auto [source, local] = route(node);
    return source && source->doAction(local, actionName);
}

bool SelfRoutingAtspiSource::setTextContents(AtspiNode node, const std::string& text) {
    const auto [source, local] = route(node);
    return source && source->setTextContents(local, text);
}

bool SelfRoutingAtspiSource::setSelection(AtspiNode node, std::int64_t start, std::int64_t end) {
    const auto [source, local] = route(node);
    return source && source->setSelection(local, start, end);
}

bool SelfRoutingAtspiSource::grabFocus(AtspiNode node) {
    const auto [source, local] = route(node);
    return source && source->grabFocus(local);
}

void SelfRoutingAtspiSource::setEventHandler(EventHandler handler) {
    if (bus)
        bus->setEventHandler(handler);
    if (!handler) {
        self->setEventHandler(nullptr);
        return;
    }
    self->setEventHandler([handler = std::move(handler), pid = selfPID](const AtspiEvent& event) {
        auto routed = event;
        routed.source = fromSelf(event.source);
        routed.child = fromSelf(event.child);
        routed.pid = pid;
        handler(routed);
    });
}

bool SelfRoutingAtspiSource::listen() {
    const bool busListens = bus && bus->listen();
    const bool selfListens = self->listen();
    return busListens || selfListens;
}

void SelfRoutingAtspiSource::dispatchPending() {
    if (bus)
        bus->dispatchPending();
    self->dispatchPending();
}

void SelfRoutingAtspiSource::forget(AtspiNode node) {
    if (const auto [source, local] = route(node); source)
        source->forget(local);
}

}  // namespace wayrune
