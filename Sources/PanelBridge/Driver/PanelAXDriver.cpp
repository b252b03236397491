#include "PanelBridge/Driver/PanelAXDriver.hpp"

#include <algorithm>

#include "PanelBridge/Driver/AXName.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

constexpr std::size_t maxObservedElements = 32;
constexpr std::size_t maxSelectionItems = 64;

// Trimmed of Unicode white space and line breaks (a title often ends in a no-break or an
// ideographic space). Byte-wise `isspace` would depend on the process locale and could cut
// a multi-byte character in half.
std::string textOrEmpty(const AXAttributeValue& value) {
    if (const auto* text = std::get_if<AXText>(&value))
        return unicode::trimWhiteSpace(text->text);
    return {};
}

std::optional<std::string> urlOrText(const AXAttributeValue& value) {
    if (const auto* url = std::get_if<AXURLValue>(&value))
        return url->absoluteString;
    if (const auto* text = std::get_if<AXText>(&value); text && !text->text.empty()) {
        return text->text;
    }
    return std::nullopt;
}

std::optional<bool> truth(const AXAttributeValue& value) {
    if (const auto* flag = std::get_if<AXBoolean>(&value))
        return flag->value;
    if (const auto* number = std::get_if<AXNumber>(&value))
        return number->value != 0;
    return std::nullopt;
}

std::vector<AXNodeRef> nodesOf(const std::vector<AXElementBox>& boxes) {
    std::vector<AXNodeRef> nodes;
    nodes.reserve(boxes.size());
    for (const auto& box : boxes)
        nodes.push_back(AXNodeRef::element(box));
    return nodes;
}

}  // namespace

bool PanelAXDriver::isPlainDomain(std::string_view domain) {
    if (domain.empty() || domain.front() == '.' || domain.back() == '.')
        return false;
    if (domain.find("..") != std::string_view::npos)
        return false;
    return std::all_of(domain.begin(), domain.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

PanelAXDriver::PanelAXDriver() = default;

PanelAXDriver::~PanelAXDriver() = default;

// ---- Reading --------------------------------------------------------------------------

AXNodeAttributes PanelAXDriver::attributes(const AXNodeRef& node) {
    AXNodeAttributes record;
    const auto box = node.elementBox();
    if (!box)
        return record;
    const auto values = copyAttributeValues(*box, AXName::batchAttributeNames);
    if (!values || values->size() != AXName::batchAttributeNames.size())
        return record;
    const auto& v = *values;
    record.role = textOrEmpty(v[0]);
    record.subrole = textOrEmpty(v[1]);
    record.title = textOrEmpty(v[2]);
    record.description = textOrEmpty(v[3]);
    record.identifier = textOrEmpty(v[4]);
    if (const auto* text = std::get_if<AXText>(&v[5]))
        record.value = text->text;
    record.placeholder = textOrEmpty(v[6]);
    record.document = urlOrText(v[7]);
    record.url = urlOrText(v[8]);
    const auto* position = std::get_if<AXPoint>(&v[9]);
    const auto* size = std::get_if<AXSize>(&v[10]);
    if (position && size)
        record.frame = AXRect(*position, *size);
    record.enabled = truth(v[11]).value_or(true);
    record.focused = truth(v[12]).value_or(false);
    return record;
}

std::vector<AXNodeRef> PanelAXDriver::elements(const AXNodeRef& node, std::string_view attribute) {
    const auto box = node.elementBox();
    if (!box)
        return {};
    const auto value = copyAttributeValue(*box, attribute);
    if (const auto* list = std::get_if<AXElementList>(&value))
        return nodesOf(list->elements);
    return {};
}

AXSelection PanelAXDriver::selection(const AXNodeRef& node) {
    if (node.isMock())
        return {};
    for (const auto name : {"AXSelectedRows", "AXSelectedChildren", "AXSelectedCells"}) {
        auto items = elements(node, name);
        if (items.empty())
            continue;
        AXSelection result;
        result.count = static_cast<std::int64_t>(items.size());
        if (items.size() > maxSelectionItems)
            items.resize(maxSelectionItems);
        result.items = std::move(items);
        return result;
    }
    return {};
}

std::optional<std::vector<AXNodeRef>> PanelAXDriver::windows(std::int32_t pid) {
    if (pid < 1 || !processExists(pid))
        return std::vector<AXNodeRef>{};
    const auto app = applicationElement(pid);
    if (!app)
        return processExists(pid) ? std::nullopt
                                  : std::optional<std::vector<AXNodeRef>>(std::vector<AXNodeRef>{});
    std::vector<AXNodeRef> result;
    const auto value = copyAttributeValue(*app, "AXWindows");
    if (const auto* error = std::get_if<AXError>(&value)) {
        if (error->code != AXStatus::noValue && error->code != AXStatus::attributeUnsupported) {
            if (!processExists(pid))
                return std::vector<AXNodeRef>{};
            return std::nullopt;
        }
    } else if (const auto* list = std::get_if<AXElementList>(&value)) {
        result = nodesOf(list->elements);
    }
    const auto focused = copyAttributeValue(*app, "AXFocusedWindow");
    if (const auto* window = std::get_if<AXElementBox>(&focused)) {
        // The focused window leads the list, listed once even when "AXWindows" has it too.
        const auto node = AXNodeRef::element(*window);
        std::erase(result, node);
        result.insert(result.begin(), node);
    }
    return result;
}

std::optional<AXNodeRef> PanelAXDriver::focusedElement(std::int32_t pid) {
    const auto app = applicationElement(pid);
    if (!app)
        return std::nullopt;
    const auto value = copyAttributeValue(*app, "AXFocusedUIElement");
    if (const auto* element = std::get_if<AXElementBox>(&value))
        return AXNodeRef::element(*element);
    return std::nullopt;
}

std::optional<AXNodeRef> PanelAXDriver::focusedElement(std::int32_t pid,
                                                       std::optional<std::int32_t> hostPID) {
    if (auto own = focusedElement(pid))
        return own;
    if (hostPID && *hostPID != pid) {
        if (auto host = focusedElement(*hostPID))
            return host;
    }
    const auto system = systemWideElement();
    if (!system)
        return std::nullopt;
    const auto value = copyAttributeValue(*system, "AXFocusedUIElement");
    const auto* element = std::get_if<AXElementBox>(&value);
    if (!element)
        return std::nullopt;
    const auto owner = processOf(*element);
    if (owner && (*owner == pid || (hostPID && *owner == *hostPID))) {
        return AXNodeRef::element(*element);
    }
    return std::nullopt;
}

std::optional<AXNodeRef> PanelAXDriver::parent(const AXNodeRef& node) {
    const auto box = node.elementBox();
    if (!box)
        return std::nullopt;
    const auto value = copyAttributeValue(*box, "AXParent");
    if (const auto* element = std::get_if<AXElementBox>(&value))
        return AXNodeRef::element(*element);
    return std::nullopt;
}

std::optional<AXTextState> PanelAXDriver::readText(const AXNodeRef& node) {
    const auto box = node.elementBox();
    if (!box)
        return std::nullopt;
    const auto value = copyAttributeValue(*box, "AXValue");
    const auto* text = std::get_if<AXText>(&value);
    if (!text)
        return std::nullopt;
    AXTextState state{text->text, static_cast<std::int64_t>(unicode::utf16Length(text->text)), 0};
    const auto range = copyAttributeValue(*box, "AXSelectedTextRange");
    if (const auto* selected = std::get_if<AXRange>(&range)) {
        state.selectionLocation = selected->location;
        state.selectionLength = selected->length;
    }
    return state;
}

// ---- Writing --------------------------------------------------------------------------

bool PanelAXDriver::press(const AXNodeRef& node) {
    const auto box = node.elementBox();
    return box && performAction(*box, "AXPress") == AXStatus::success;
}

bool PanelAXDriver::setValue(const AXNodeRef& node, const std::string& text) {
    const auto box = node.elementBox();
    return box && setAttributeValue(*box, "AXValue", AXText{text}) == AXStatus::success;
}

bool PanelAXDriver::setFocused(const AXNodeRef& node, bool focused) {
    const auto box = node.elementBox();
    return box && setAttributeValue(*box, "AXFocused", AXBoolean{focused}) == AXStatus::success;
}

bool PanelAXDriver::setSelectedRange(const AXNodeRef& node, AXRange range) {
    const auto box = node.elementBox();
    return box && setAttributeValue(*box, "AXSelectedTextRange", range) == AXStatus::success;
}

// ---- Observation ----------------------------------------------------------------------

void PanelAXDriver::setHandler(AXEventHandler newHandler) {
    const std::lock_guard lock(handlerLock);
    handler = std::move(newHandler);
}

bool PanelAXDriver::observe(std::int32_t pid) {
    {
        const std::lock_guard lock(registryLock);
        if (entries.contains(pid))
            return true;
    }
    const auto observer = createObserver(pid);
    if (!observer)
        return false;
    const auto app = applicationElement(pid);
    if (!app) {
        destroyObserver(*observer);
        return false;
    }
    bool anyRegistered = false;
    for (const auto name : AXName::processNotifications) {
        const auto status = addNotification(*observer, *app, name);
        if (status == AXStatus::success || status == AXStatus::notificationAlreadyRegistered) {
            anyRegistered = true;
        }
    }
    if (!anyRegistered) {
        destroyObserver(*observer);
        return false;
    }
    bool lostRace = false;
    {
        const std::lock_guard lock(registryLock);
        if (entries.contains(pid)) {
            lostRace = true;
        } else {
            entries.emplace(pid, ObserverEntry{*observer, *app, {}});
        }
    }
    if (lostRace)
        teardown({ObserverEntry{*observer, *app, {}}});
    return true;
}

void PanelAXDriver::unobserve(std::int32_t pid) {
    std::vector<ObserverEntry> taken;
    {
        const std::lock_guard lock(registryLock);
        const auto found = entries.find(pid);
        if (found == entries.end())
            return;
        taken.push_back(std::move(found->second));
        entries.erase(found);
    }
    teardown(std::move(taken));
}

void PanelAXDriver::observeElement(const AXNodeRef& node, std::int32_t pid) {
    const auto box = node.elementBox();
    if (!box)
        return;
    AXObserverID observer = 0;
    AXElementBox app;
    std::vector<AXElementBox> evicted;
    bool onlyOne = false;
    {
        const std::lock_guard lock(registryLock);
        const auto found = entries.find(pid);
        if (found == entries.end())
            return;
        auto& list = found->second.elements;
        if (std::find(list.begin(), list.end(), *box) != list.end())
            return;
        list.push_back(*box);
        if (list.size() > maxObservedElements) {
            const auto excess = static_cast<std::ptrdiff_t>(list.size() - maxObservedElements);
            evicted.assign(list.begin(), list.begin() + excess);
            list.erase(list.begin(), list.begin() + excess);
        }
        onlyOne = list.size() == 1;
        observer = found->second.observer;
        app = found->second.app;
    }
    if (onlyOne) {
        for (const auto name : AXName::activeNotifications)
            addNotification(observer, app, name);
    }
    for (const auto name : AXName::elementNotifications)
        addNotification(observer, *box, name);
    for (const auto& old : evicted) {
        for (const auto name : AXName::elementNotifications)
            removeNotification(observer, old, name);
    }
}

void PanelAXDriver::unobserveElement(const AXNodeRef& node, std::int32_t pid) {
    const auto box = node.elementBox();
    if (!box)
        return;
    AXObserverID observer = 0;
    AXElementBox app;
    bool becameEmpty = false;
    {
        const std::lock_guard lock(registryLock);
        const auto found = entries.find(pid);
        if (found == entries.end())
            return;
        auto& list = found->second.elements;
        const auto at = std::find(list.begin(), list.end(), *box);
        if (at == list.end())
            return;
        list.erase(at);
        becameEmpty = list.empty();
        observer = found->second.observer;
        app = found->second.app;
    }
    if (becameEmpty) {
        for (const auto name : AXName::activeNotifications)
            removeNotification(observer, app, name);
    }
    for (const auto name : AXName::elementNotifications)
        removeNotification(observer, *box, name);
}

void PanelAXDriver::unobserveAll() {
    std::vector<ObserverEntry> taken;
    {
        const std::lock_guard lock(registryLock);
        for (auto& [pid, entry] : entries)
            taken.push_back(std::move(entry));
        entries.clear();
    }
    if (!taken.empty())
        teardown(std::move(taken));
}

std::vector<std::int32_t> PanelAXDriver::observedProcesses() const {
    const std::lock_guard lock(registryLock);
    std::vector<std::int32_t> pids;
    for (const auto& [pid, entry] : entries)
        pids.push_back(pid);
    return pids;
}

void PanelAXDriver::teardown(std::vector<ObserverEntry> taken) {
    // The entries are already out of the registry, so a notification that is still on
    // its way finds no observer and is dropped.
    for (auto& entry : taken) {
        for (const auto& element : entry.elements) {
            for (const auto name : AXName::elementNotifications) {
                removeNotification(entry.observer, element, name);
            }
        }
        entry.elements.clear();
        for (const auto name : AXName::processNotifications) {
            removeNotification(entry.observer, entry.app, name);
        }
        for (const auto name : AXName::activeNotifications) {
            removeNotification(entry.observer, entry.app, name);
        }
        destroyObserver(entry.observer);
    }
}

void PanelAXDriver::deliverNotification(AXObserverID observer, const AXElementBox& element,
                                        std::string_view notification) {
    std::optional<std::int32_t> observedPID;
    {
        const std::lock_guard lock(registryLock);
        const auto live = std::find_if(entries.begin(), entries.end(), [&](const auto& item) {
            return item.second.observer == observer;
        });
        if (live == entries.end())
            return;
        observedPID = live->first;
    }
    AXEventHandler current;
    {
        const std::lock_guard lock(handlerLock);
        current = handler;
    }
    if (!current)
        return;
    // An object that is gone (an application that left the bus) no longer names its
    // process: the observer's process it was.
    const auto pid = processOf(element).value_or(*observedPID);
    current(AXObservedEvent{pid, std::string(notification), AXNodeRef::element(element)});
}

}  // namespace wayrune
