#include "Support/LinuxAccessibility/FakeAtspiSource.hpp"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace wayrune {

nlohmann::json FakeAtspiSource::readTree(const std::string& path) {
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("no recorded tree at " + path);
    return nlohmann::json::parse(file);
}

AtspiNode FakeAtspiSource::addApplication(const nlohmann::json& application) {
    std::map<std::int64_t, AtspiNode> refs;
    const auto pid = application.value("pid", 0);
    const auto node = load(application, 0, 0, pid, refs);
    nodes[node].toolkit = application.value("toolkit", "");
    nodes[node].toolkitVersion = application.value("toolkitVersion", "");
    refsByApplication[node] = std::move(refs);
    apps.push_back(node);
    return node;
}

AtspiNode FakeAtspiSource::load(const nlohmann::json& object, AtspiNode parent,
                                AtspiNode application, std::int32_t pid,
                                std::map<std::int64_t, AtspiNode>& refs) {
    const auto number = next++;
    Node node;
    node.role = object.value("role", "");
    node.name = object.value("name", "");
    node.description = object.value("description", "");
    for (const auto& state : object.value("states", nlohmann::json::array())) {
        if (const auto known = AccessibleStates::fromName(state.get<std::string>()))
            node.states.add(*known);
    }
    if (object.contains("extents")) {
        const auto& e = object["extents"];
        node.extents = AtspiRect{e[0], e[1], e[2], e[3]};
    }
    if (object.contains("text")) {
        const auto& t = object["text"];
        node.text = AtspiText{t.value("text", ""), t.value("caret", 0), t["selection"][0],
                              t["selection"][1]};
    }
    node.editable = object.value("editable", false);
    node.actions = object.value("actions", std::vector<std::string>{});
    node.labelledByRefs = object.value("labelledBy", std::vector<std::int64_t>{});
    node.selectedRefs = object.value("selected", std::vector<std::int64_t>{});
    node.document = object.value("document", std::map<std::string, std::string>{});
    node.attributes = object.value("attributes", std::map<std::string, std::string>{});
    if (object.contains("childCount"))
        node.claimedChildCount = object["childCount"].get<std::int32_t>();
    node.parent = parent;
    node.application = application ? application : number;
    node.pid = pid;
    node.ref = object.value("ref", std::int64_t{0});
    if (node.ref)
        refs[node.ref] = number;
    nodes[number] = node;
    std::vector<AtspiNode> children;
    for (const auto& child : object.value("children", nlohmann::json::array()))
        children.push_back(load(child, number, nodes[number].application, pid, refs));
    nodes[number].children = std::move(children);
    return number;
}

const FakeAtspiSource::Node* FakeAtspiSource::at(AtspiNode node) const {
    ++readCount;
    const auto found = nodes.find(node);
    if (found == nodes.end() || hungApps.contains(found->second.application) ||
        hungApps.contains(node)) {
        ++unansweredCount;
        return nullptr;
    }
    return &found->second;
}

FakeAtspiSource::Node* FakeAtspiSource::at(AtspiNode node) {
    return const_cast<Node*>(std::as_const(*this).at(node));
}

void FakeAtspiSource::setHung(AtspiNode application, bool hung) {
    if (hung)
        hungApps.insert(application);
    else
        hungApps.erase(application);
}

bool FakeAtspiSource::isResponding(AtspiNode node) {
    const auto found = nodes.find(node);
    return found == nodes.end() ||
           !(hungApps.contains(node) || hungApps.contains(found->second.application));
}

AtspiNode FakeAtspiSource::resolve(AtspiNode within, std::int64_t ref) const {
    const auto* node = at(within);
    if (!node)
        return 0;
    const auto refs = refsByApplication.find(node->application);
    if (refs == refsByApplication.end())
        return 0;
    const auto found = refs->second.find(ref);
    return found == refs->second.end() ? 0 : found->second;
}

AtspiNode FakeAtspiSource::find(std::string_view role, std::optional<std::string_view> name,
                                AtspiNode within) const {
    std::vector<AtspiNode> stack;
    if (within) {
        stack.push_back(within);
    } else {
        stack.assign(apps.rbegin(), apps.rend());
    }
    while (!stack.empty()) {
        const auto number = stack.back();
        stack.pop_back();
        const auto& node = nodes.at(number);
        if (node.role == role && (!name || node.name == *name))
            return number;
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
            stack.push_back(*child);
    }
    return 0;
}

void FakeAtspiSource::setStates(AtspiNode node, AccessibleStates states) {
    nodes.at(node).states = states;
}
void FakeAtspiSource::addState(AtspiNode node, AccessibleState state) {
    nodes.at(node).states.add(state);
}
void FakeAtspiSource::removeState(AtspiNode node, AccessibleState state) {
    auto& states = nodes.at(node).states;
    states = AccessibleStates(states.bits() & ~(std::uint64_t{1} << static_cast<unsigned>(state)));
}
void FakeAtspiSource::setName(AtspiNode node, std::string name) {
    nodes.at(node).name = std::move(name);
}
void FakeAtspiSource::setDescription(AtspiNode node, std::string description) {
    nodes.at(node).description = std::move(description);
}
void FakeAtspiSource::setExtents(AtspiNode node, std::optional<AtspiRect> extents) {
    nodes.at(node).extents = extents;
}
void FakeAtspiSource::setTextValue(AtspiNode node, std::string text) {
    auto& node_ = nodes.at(node);
    const auto length = static_cast<std::int64_t>(text.size());
    node_.text = AtspiText{std::move(text), length, length, length};
}
void FakeAtspiSource::removeApplication(AtspiNode application) {
    std::erase(apps, application);
    nodes.at(application).states.add(AccessibleState::defunct);
}
void FakeAtspiSource::detach(AtspiNode node) {
    auto& child = nodes.at(node);
    std::erase(nodes.at(child.parent).children, node);
    child.parent = 0;
}
void FakeAtspiSource::emit(AtspiEvent event) {
    if (event.pid == 0) {
        if (const auto* node = at(event.source))
            event.pid = node->pid;
    }
    if (handler)
        handler(event);
}

std::vector<AtspiNode> FakeAtspiSource::applications() {
    ++readCount;
    return apps;
}
std::optional<std::int32_t> FakeAtspiSource::processOf(AtspiNode node) {
    // The bus daemon answers this one, hung application or not.
    const auto found = nodes.find(node);
    if (found == nodes.end() || found->second.pid <= 0)
        return std::nullopt;
    return found->second.pid;
}
AtspiNode FakeAtspiSource::applicationOf(AtspiNode node) {
    const auto* found = at(node);
    return found ? found->application : 0;
}
std::string FakeAtspiSource::toolkitName(AtspiNode application) {
    const auto* found = at(application);
    return found ? found->toolkit : "";
}
std::string FakeAtspiSource::toolkitVersion(AtspiNode application) {
    const auto* found = at(application);
    return found ? found->toolkitVersion : "";
}
std::string FakeAtspiSource::role(AtspiNode node) {
    const auto* found = at(node);
    return found ? found->role : "";
}
std::string FakeAtspiSource::name(AtspiNode node) {
    const auto* found = at(node);
    return found ? found->name : "";
}
std::string FakeAtspiSource::description(AtspiNode node) {
    const auto* found = at(node);
    return found ? found->description : "";
}
std::string FakeAtspiSource::accessibleId(AtspiNode node) {
    at(node);
    return {};
}
AccessibleStates FakeAtspiSource::states(AtspiNode node) {
    if (withinStates && statesToSkip-- == 0) {
        if (auto event = std::exchange(withinStates, std::nullopt))
            emit(std::move(*event));
    }
    const auto* found = at(node);
    return found ? found->states : AccessibleStates{AccessibleState::defunct};
}
AtspiNode FakeAtspiSource::parent(AtspiNode node) {
    const auto* found = at(node);
    return found ? found->parent : 0;
}
std::int32_t FakeAtspiSource::childCount(AtspiNode node) {
    const auto* found = at(node);
    if (!found)
        return 0;
    return found->claimedChildCount.value_or(static_cast<std::int32_t>(found->children.size()));
}
AtspiNode FakeAtspiSource::childAt(AtspiNode node, std::int32_t index) {
    const auto* found = at(node);
    if (!found || index < 0 || index >= static_cast<std::int32_t>(found->children.size()))
        return 0;
    return found->children[static_cast<std::size_t>(index)];
}
std::optional<AtspiRect> FakeAtspiSource::extents(AtspiNode node) {
    const auto* found = at(node);
    return found ? found->extents : std::nullopt;
}
std::optional<AtspiText> FakeAtspiSource::text(AtspiNode node) {
    const auto* found = at(node);
    return found ? found->text : std::nullopt;
}
bool FakeAtspiSource::isEditableText(AtspiNode node) {
    const auto* found = at(node);
    return found && found->editable;
}
std::vector<AtspiNode> FakeAtspiSource::labelledBy(AtspiNode node) {
    std::vector<AtspiNode> result;
    if (const auto* found = at(node)) {
        for (const auto ref : found->labelledByRefs) {
            if (const auto target = resolve(node, ref))
                result.push_back(target);
        }
    }
    return result;
}
std::map<std::string, std::string> FakeAtspiSource::attributes(AtspiNode node) {
    const auto* found = at(node);
    return found ? found->attributes : std::map<std::string, std::string>{};
}
std::map<std::string, std::string> FakeAtspiSource::documentAttributes(AtspiNode node) {
    const auto* found = at(node);
    return found ? found->document : std::map<std::string, std::string>{};
}
std::vector<AtspiNode> FakeAtspiSource::selectedChildren(AtspiNode node) {
    std::vector<AtspiNode> result;
    if (const auto* found = at(node)) {
        for (const auto ref : found->selectedRefs) {
            if (const auto target = resolve(node, ref))
                result.push_back(target);
        }
    }
    return result;
}
std::vector<std::string> FakeAtspiSource::actions(AtspiNode node) {
    const auto* found = at(node);
    return found ? found->actions : std::vector<std::string>{};
}
bool FakeAtspiSource::doAction(AtspiNode node, std::string_view actionName) {
    const auto* found = at(node);
    if (!found || std::find(found->actions.begin(), found->actions.end(), actionName) ==
                      found->actions.end()) {
        return false;
    }
    performed.push_back(std::string(actionName) + " #" + std::to_string(node));
    if (onAction)
        onAction(node, actionName);
    return true;
}
bool FakeAtspiSource::setTextContents(AtspiNode node, const std::string& text) {
    auto* found = at(node);
    if (!found || !found->editable)
        return false;
    setTextValue(node, text);
    performed.push_back("set #" + std::to_string(node) + " " + text);
    if (onSet)
        onSet(node, text);
    return true;
}
bool FakeAtspiSource::setSelection(AtspiNode node, std::int64_t start, std::int64_t end) {
    auto* found = at(node);
    if (!found || !found->text)
        return false;
    found->text->selectionStart = start;
    found->text->selectionEnd = end;
    found->text->caret = end;
    return true;
}
bool FakeAtspiSource::grabFocus(AtspiNode node) {
    auto* found = at(node);
    if (!found)
        return false;
    found->states.add(AccessibleState::focused);
    return true;
}

}  // namespace wayrune
