#include "Support/PanelBridge/AXWorld.hpp"

#include <algorithm>
#include <stdexcept>

#include "WayruneCore/Unicode.hpp"

namespace wayrune {

using namespace unicode;

namespace {

constexpr std::uint64_t commandFlag = 0x100000;
constexpr std::uint16_t keyA = 0;
constexpr std::uint16_t keyDelete = 51;

std::string textForm(const AXAttributeValue& value) {
    if (const auto* text = std::get_if<AXText>(&value))
        return text->text;
    if (const auto* flag = std::get_if<AXBoolean>(&value))
        return flag->value ? "true" : "false";
    if (const auto* range = std::get_if<AXRange>(&value)) {
        return "{" + std::to_string(range->location) + "," + std::to_string(range->length) + "}";
    }
    return "<value>";
}

}  // namespace

AXWorld::AXWorld(VirtualLoop& loop) : loop_(loop) {}

// ---- Processes ----------------------------------------------------------------------

std::int32_t AXWorld::launch(std::string bundleID, std::string name, ProcessOptions options) {
    const auto pid = nextPID_++;
    Process proc;
    proc.info = ProcessInfo{
        pid,  std::move(bundleID), std::move(name),    options.regular,       options.accessible,
        true, options.accessory,   options.bundlePath, options.executablePath};
    proc.app = nextNode_++;
    Node app;
    app.pid = pid;
    app.attributes["AXRole"] = AXText{"AXApplication"};
    app.attributes["AXTitle"] = AXText{proc.info.name};
    app.attributes["AXWindows"] = AXElementList{};
    nodes_[proc.app] = std::move(app);
    processes_[pid] = std::move(proc);
    if (options.announce)
        announce(ProcessChange::launched, pid);
    return pid;
}

void AXWorld::terminate(std::int32_t pid) {
    auto* proc = process(pid);
    if (!proc || !proc->info.alive)
        return;
    proc->info.alive = false;
    for (auto& [id, n] : nodes_) {
        if (n.pid == pid)
            n.alive = false;
    }
    if (frontmost_ == pid)
        frontmost_.reset();
    announce(ProcessChange::terminated, pid);
}

void AXWorld::activate(std::int32_t pid) {
    if (!isAlive(pid) || frontmost_ == pid)
        return;
    frontmost_ = pid;
    announce(ProcessChange::activated, pid);
}

void AXWorld::setRemoteKeyWindow(std::int32_t host, std::optional<NodeID> window) {
    if (auto* proc = process(host))
        proc->remoteKeyWindow = window;
}

std::optional<std::int32_t> AXWorld::keyboardTarget() const {
    if (!frontmost_)
        return std::nullopt;
    const auto* proc = process(*frontmost_);
    if (proc && proc->remoteKeyWindow && exists(*proc->remoteKeyWindow))
        return processOf(*proc->remoteKeyWindow);
    return frontmost_;
}

void AXWorld::addProcessListener(ProcessListener listener) {
    processListeners_.push_back(std::move(listener));
}

void AXWorld::announce(ProcessChange change, std::int32_t pid) {
    for (const auto& listener : processListeners_)
        listener(change, pid);
}

std::optional<AXWorld::ProcessInfo> AXWorld::processInfo(std::int32_t pid) const {
    const auto* proc = process(pid);
    if (!proc)
        return std::nullopt;
    return proc->info;
}

void AXWorld::rename(std::int32_t pid, std::string name) {
    if (auto* proc = process(pid))
        proc->info.name = std::move(name);
}

void AXWorld::deactivateAll() {
    frontmost_.reset();
}

bool AXWorld::isAlive(std::int32_t pid) const {
    const auto* proc = process(pid);
    return proc && proc->info.alive;
}

AXWorld::NodeID AXWorld::applicationNode(std::int32_t pid) const {
    const auto* proc = process(pid);
    return proc ? proc->app : 0;
}

void AXWorld::setWindowListError(std::int32_t pid, std::int32_t code) {
    if (auto* proc = process(pid))
        proc->windowListError = code;
}

std::vector<AXWorld::ProcessInfo> AXWorld::processes() const {
    std::vector<ProcessInfo> result;
    for (const auto& [pid, proc] : processes_) {
        if (proc.info.alive)
            result.push_back(proc.info);
    }
    return result;
}

// ---- Nodes --------------------------------------------------------------------------

AXWorld::NodeID AXWorld::addNode(std::int32_t pid, NodeID parent,
                                 std::map<std::string, AXAttributeValue> attributes) {
    auto* proc = process(pid);
    if (!proc)
        throw std::logic_error("AXWorld: unknown process");
    const auto id = nextNode_++;
    Node n;
    n.pid = pid;
    n.parent = parent == 0 ? proc->app : parent;
    for (auto& [key, value] : attributes)
        n.attributes[key] = std::move(value);
    n.attributes["AXParent"] = AXElementBox{n.parent};
    nodes_[id] = std::move(n);
    if (parent == 0) {
        appendToList(proc->app, "AXWindows", id);
    } else {
        appendToList(parent, "AXChildren", id);
    }
    return id;
}

AXWorld::NodeID AXWorld::add(std::int32_t pid, NodeID parent, const NodeSpec& shape) {
    std::map<std::string, AXAttributeValue> attributes;
    attributes["AXRole"] = AXText{shape.role};
    if (!shape.subrole.empty())
        attributes["AXSubrole"] = AXText{shape.subrole};
    if (!shape.title.empty())
        attributes["AXTitle"] = AXText{shape.title};
    if (!shape.description.empty())
        attributes["AXDescription"] = AXText{shape.description};
    if (!shape.identifier.empty())
        attributes["AXIdentifier"] = AXText{shape.identifier};
    if (shape.value)
        attributes["AXValue"] = AXText{*shape.value};
    if (!shape.placeholder.empty())
        attributes["AXPlaceholderValue"] = AXText{shape.placeholder};
    if (shape.document)
        attributes["AXDocument"] = AXURLValue{*shape.document};
    if (shape.url)
        attributes["AXURL"] = AXURLValue{*shape.url};
    if (shape.frame) {
        attributes["AXPosition"] = AXPoint{shape.frame->x, shape.frame->y};
        attributes["AXSize"] = AXSize{shape.frame->width, shape.frame->height};
    }
    attributes["AXEnabled"] = AXBoolean{shape.enabled};
    attributes["AXFocused"] = AXBoolean{false};
    return addNode(pid, parent, std::move(attributes));
}

AXWorld::NodeID AXWorld::addSheet(std::int32_t pid, NodeID window, const NodeSpec& shape,
                                  bool alsoChild) {
    NodeSpec sheet = shape;
    if (sheet.role.empty())
        sheet.role = "AXSheet";
    const auto id = add(pid, window, sheet);
    if (!alsoChild) {
        auto& children = std::get<AXElementList>(node(window)->attributes["AXChildren"]).elements;
        children.erase(std::remove(children.begin(), children.end(), AXElementBox{id}),
                       children.end());
    }
    appendToList(window, "AXSheets", id);
    notify(id, "AXSheetCreated");
    return id;
}

void AXWorld::announceWindow(NodeID window) {
    notify(window, "AXWindowCreated");
}

void AXWorld::setAttribute(NodeID id, const std::string& name, AXAttributeValue value) {
    if (auto* n = node(id))
        n->attributes[name] = std::move(value);
}

void AXWorld::removeAttribute(NodeID id, const std::string& name) {
    if (auto* n = node(id))
        n->attributes.erase(name);
}

void AXWorld::appendToList(NodeID id, const std::string& name, NodeID element) {
    auto* n = node(id);
    if (!n)
        return;
    auto& slot = n->attributes[name];
    if (!std::holds_alternative<AXElementList>(slot))
        slot = AXElementList{};
    std::get<AXElementList>(slot).elements.push_back(AXElementBox{element});
}

void AXWorld::setList(NodeID id, const std::string& name, std::vector<NodeID> elements) {
    AXElementList list;
    for (const auto element : elements)
        list.elements.push_back(AXElementBox{element});
    setAttribute(id, name, std::move(list));
}

std::optional<AXAttributeValue> AXWorld::attribute(NodeID id, const std::string& name) const {
    const auto* n = node(id);
    if (!n)
        return std::nullopt;
    const auto found = n->attributes.find(name);
    if (found == n->attributes.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> AXWorld::text(NodeID id) const {
    const auto value = attribute(id, "AXValue");
    if (!value)
        return std::nullopt;
    if (const auto* text = std::get_if<AXText>(&*value))
        return text->text;
    return std::nullopt;
}

AXRange AXWorld::selectedRange(NodeID id) const {
    const auto value = attribute(id, "AXSelectedTextRange");
    if (value) {
        if (const auto* range = std::get_if<AXRange>(&*value))
            return *range;
    }
    const auto current = text(id).value_or("");
    return AXRange{static_cast<std::int64_t>(utf16Length(current)), 0};
}

void AXWorld::remove(NodeID id) {
    auto* n = node(id);
    if (!n || !n->alive)
        return;
    destroy(id);
    // The parent stops listing it, as a closed window or sheet leaves its parent's lists.
    const auto parentID = n->parent;
    if (auto* parent = node(parentID)) {
        for (auto& [name, value] : parent->attributes) {
            if (auto* list = std::get_if<AXElementList>(&value)) {
                std::erase(list->elements, AXElementBox{id});
            }
        }
    }
    auto* proc = process(n->pid);
    if (proc && proc->focused && !exists(*proc->focused))
        proc->focused.reset();
    notify(id, "AXUIElementDestroyed");
}

void AXWorld::destroy(NodeID id) {
    auto* n = node(id);
    if (!n)
        return;
    n->alive = false;
    for (const auto name : {"AXChildren", "AXSheets", "AXRows", "AXColumns", "AXContents"}) {
        const auto found = n->attributes.find(name);
        if (found == n->attributes.end())
            continue;
        if (const auto* list = std::get_if<AXElementList>(&found->second)) {
            for (const auto child : list->elements) {
                if (const auto* c = node(child.element); c && c->parent == id)
                    destroy(child.element);
            }
        }
    }
}

bool AXWorld::exists(NodeID id) const {
    const auto* n = node(id);
    return n && n->alive;
}

void AXWorld::refuseWrites(NodeID id, bool refuse) {
    if (auto* n = node(id))
        n->refuseWrites = refuse;
}

void AXWorld::failReads(NodeID id, bool fail) {
    if (auto* n = node(id))
        n->failReads = fail;
}

void AXWorld::onPress(NodeID id, PressBehaviour behaviour) {
    if (auto* n = node(id))
        n->press = std::move(behaviour);
}

void AXWorld::refusePress(NodeID id, bool refuse) {
    if (auto* n = node(id))
        n->refusePress = refuse;
}

void AXWorld::moveNode(NodeID id, AXRect frame) {
    setAttribute(id, "AXPosition", AXPoint{frame.x, frame.y});
    setAttribute(id, "AXSize", AXSize{frame.width, frame.height});
    notify(id, "AXMoved");
    notify(id, "AXResized");
}

void AXWorld::focus(NodeID id) {
    auto* n = node(id);
    if (!n)
        return;
    auto* proc = process(n->pid);
    if (proc->focused == id)
        return;
    if (proc->focused)
        setAttribute(*proc->focused, "AXFocused", AXBoolean{false});
    proc->focused = id;
    setAttribute(id, "AXFocused", AXBoolean{true});
    setAttribute(proc->app, "AXFocusedUIElement", AXElementBox{id});
    notify(id, "AXFocusedUIElementChanged");
}

void AXWorld::focusWindow(NodeID window) {
    auto* n = node(window);
    if (!n)
        return;
    setAttribute(applicationNode(n->pid), "AXFocusedWindow", AXElementBox{window});
    notify(window, "AXFocusedWindowChanged");
}

std::optional<AXWorld::NodeID> AXWorld::focusedElement(std::int32_t pid) const {
    const auto* proc = process(pid);
    if (!proc || !proc->focused || !exists(*proc->focused))
        return std::nullopt;
    return proc->focused;
}

std::optional<AXWorld::NodeID> AXWorld::systemFocusedElement() const {
    const auto target = keyboardTarget();
    if (!target)
        return std::nullopt;
    return focusedElement(*target);
}

std::int32_t AXWorld::processOf(NodeID id) const {
    const auto* n = node(id);
    return n ? n->pid : 0;
}

// ---- Keys and text ------------------------------------------------------------------

void AXWorld::setKeyBehaviour(std::int32_t pid, KeyBehaviour behaviour) {
    keyBehaviours_[pid] = std::move(behaviour);
}

void AXWorld::userPressKey(std::uint16_t keyCode, std::uint64_t flags) {
    lastKeyDown_ = now();
    if (keyMonitor)
        keyMonitor(keyCode, flags);
    if (const auto target = keyboardTarget())
        handleKey(*target, keyCode, flags);
}

void AXWorld::userType(std::string_view text) {
    const auto target = keyboardTarget();
    if (!target)
        return;
    const auto field = focusedElement(*target);
    for (const auto scalar : toUTF32(text)) {
        lastKeyDown_ = now();
        if (keyMonitor)
            keyMonitor(keyA, 0);
        if (field)
            replaceSelection(*field, toUTF16(fromUTF32(std::u32string(1, scalar))));
    }
}

void AXWorld::userClick(AXPoint point) {
    pointer_ = point;
    lastMouseUp_ = now();
    if (!frontmost_)
        return;
    for (auto& [id, n] : nodes_) {
        if (!n.alive || n.pid != *frontmost_)
            continue;
        const auto role = n.attributes.find("AXRole");
        if (role == n.attributes.end() || std::get_if<AXText>(&role->second) == nullptr ||
            std::get<AXText>(role->second).text != "AXButton") {
            continue;
        }
        const auto position = attribute(id, "AXPosition");
        const auto size = attribute(id, "AXSize");
        if (!position || !size)
            continue;
        const auto* p = std::get_if<AXPoint>(&*position);
        const auto* s = std::get_if<AXSize>(&*size);
        const auto enabled = attribute(id, "AXEnabled");
        const bool isEnabled = !enabled || !std::holds_alternative<AXBoolean>(*enabled) ||
                               std::get<AXBoolean>(*enabled).value;
        if (p && s && isEnabled && AXRect(*p, *s).contains(point)) {
            perform(id, "AXPress");
            return;
        }
    }
}

void AXWorld::postSyntheticKey(std::uint16_t keyCode, std::uint64_t flags) {
    AXWorldLogEntry entry;
    entry.kind = AXWorldLogEntry::Kind::key;
    entry.pid = frontmost_.value_or(0);
    entry.keyCode = keyCode;
    entry.flags = flags;
    record(entry);
    // Once posted, the key reaches the monitors and the front process as a typed one does.
    userPressKey(keyCode, flags);
}

void AXWorld::postSyntheticText(std::u16string_view chunk) {
    AXWorldLogEntry entry;
    entry.kind = AXWorldLogEntry::Kind::text;
    entry.pid = frontmost_.value_or(0);
    entry.text = toUTF8(chunk);
    record(entry);
    lastKeyDown_ = now();
    const auto target = keyboardTarget();
    if (!target)
        return;
    if (const auto field = focusedElement(*target))
        replaceSelection(*field, chunk);
}

void AXWorld::handleKey(std::int32_t pid, std::uint16_t keyCode, std::uint64_t flags) {
    for (const auto owner : {pid, 0}) {
        const auto found = keyBehaviours_.find(owner);
        if (found != keyBehaviours_.end() && found->second) {
            // Copy: the behaviour may replace itself.
            const auto behaviour = found->second;
            if (behaviour(*this, pid, keyCode, flags))
                return;
        }
    }
    const auto field = focusedElement(pid);
    if (!field || !text(*field))
        return;
    const auto units = toUTF16(*text(*field));
    if (keyCode == keyA && (flags & commandFlag)) {
        setTextAndSelection(*field, units, AXRange{0, static_cast<std::int64_t>(units.size())});
    } else if (keyCode == keyDelete && flags == 0) {
        auto range = selectedRange(*field);
        if (range.length == 0 && range.location > 0)
            range = AXRange{range.location - 1, 1};
        if (range.length > 0) {
            setAttribute(*field, "AXSelectedTextRange", range);
            replaceSelection(*field, u"");
        }
    }
}

void AXWorld::replaceSelection(NodeID field, std::u16string_view insert) {
    auto* n = node(field);
    if (!n || !n->alive || n->refuseWrites)
        return;
    auto units = toUTF16(text(field).value_or(""));
    auto range = selectedRange(field);
    const auto size = static_cast<std::int64_t>(units.size());
    const auto location = std::clamp<std::int64_t>(range.location, 0, size);
    const auto length = std::clamp<std::int64_t>(range.length, 0, size - location);
    units.replace(static_cast<std::size_t>(location), static_cast<std::size_t>(length), insert);
    const auto caret = location + static_cast<std::int64_t>(insert.size());
    setTextAndSelection(field, units, AXRange{caret, 0});
}

void AXWorld::setTextAndSelection(NodeID field, const std::u16string& units, AXRange selection) {
    const auto before = text(field);
    const auto after = toUTF8(units);
    setAttribute(field, "AXValue", AXText{after});
    const auto oldRange = selectedRange(field);
    setAttribute(field, "AXSelectedTextRange", selection);
    if (before != after)
        notify(field, "AXValueChanged");
    if (!(oldRange == selection))
        notify(field, "AXSelectedTextChanged");
}

double AXWorld::secondsSinceLastKeyDown() const {
    // A session in which nothing was pressed reports a long time, not "unknown".
    return lastKeyDown_ ? now() - *lastKeyDown_ : 1.0e6;
}

double AXWorld::secondsSinceLastMouseUp() const {
    return lastMouseUp_ ? now() - *lastMouseUp_ : 1.0e6;
}

// ---- Preferences --------------------------------------------------------------------

void AXWorld::setPreference(const std::string& domain, const std::string& key,
                            PropertyListValue value) {
    preferences_[{domain, key}] = std::move(value);
}

std::optional<PropertyListValue> AXWorld::preference(std::string_view domain,
                                                     std::string_view key) const {
    const auto found = preferences_.find({std::string(domain), std::string(key)});
    if (found == preferences_.end())
        return std::nullopt;
    return found->second;
}

void AXWorld::setBookmark(const PropertyListValue::Data& bookmark, std::string url) {
    bookmarks_[bookmark] = std::move(url);
}

std::optional<std::string> AXWorld::resolveBookmark(const PropertyListValue::Data& bookmark) const {
    const auto found = bookmarks_.find(bookmark);
    if (found == bookmarks_.end())
        return std::nullopt;
    return found->second;
}

// ---- Observers ----------------------------------------------------------------------

std::optional<std::uint64_t> AXWorld::createObserver(std::int32_t pid) {
    const auto* proc = process(pid);
    if (!proc || !proc->info.alive || !proc->info.accessible)
        return std::nullopt;
    const auto id = nextObserver_++;
    observers_[id] = Observer{pid, {}};
    AXWorldLogEntry entry;
    entry.kind = AXWorldLogEntry::Kind::observe;
    entry.pid = pid;
    record(entry);
    return id;
}

std::int32_t AXWorld::addNotification(std::uint64_t observer, NodeID id, std::string_view name) {
    const auto found = observers_.find(observer);
    if (found == observers_.end())
        return AXStatus::illegalArgument;
    if (!exists(id))
        return AXStatus::invalidUIElement;
    AXWorldLogEntry entry;
    entry.kind = AXWorldLogEntry::Kind::addNotification;
    entry.pid = found->second.pid;
    entry.node = id;
    entry.attribute = std::string(name);
    record(entry);
    const bool inserted = found->second.registrations.emplace(id, std::string(name)).second;
    return inserted ? AXStatus::success : AXStatus::notificationAlreadyRegistered;
}

std::int32_t AXWorld::removeNotification(std::uint64_t observer, NodeID id, std::string_view name) {
    const auto found = observers_.find(observer);
    if (found == observers_.end())
        return AXStatus::illegalArgument;
    const auto erased = found->second.registrations.erase({id, std::string(name)});
    if (erased == 0)
        return AXStatus::notificationNotRegistered;
    AXWorldLogEntry entry;
    entry.kind = AXWorldLogEntry::Kind::removeNotification;
    entry.pid = found->second.pid;
    entry.node = id;
    entry.attribute = std::string(name);
    record(entry);
    return AXStatus::success;
}

void AXWorld::destroyObserver(std::uint64_t observer) {
    const auto found = observers_.find(observer);
    if (found == observers_.end())
        return;
    AXWorldLogEntry entry;
    entry.kind = AXWorldLogEntry::Kind::unobserve;
    entry.pid = found->second.pid;
    record(entry);
    observers_.erase(found);
}

bool AXWorld::isRegistered(NodeID id, std::string_view name) const {
    return std::any_of(observers_.begin(), observers_.end(), [&](const auto& item) {
        return item.second.registrations.contains(std::pair{id, std::string(name)});
    });
}

void AXWorld::notify(NodeID id, std::string_view name) {
    const auto* n = node(id);
    if (!n)
        return;
    const auto app = applicationNode(n->pid);
    for (const auto& [observer, o] : observers_) {
        if (o.pid != n->pid)
            continue;
        const bool matches = o.registrations.contains(std::pair{id, std::string(name)}) ||
                             o.registrations.contains(std::pair{app, std::string(name)});
        if (!matches)
            continue;
        loop_.post([this, observer = observer, id, notification = std::string(name)] {
            if (!observers_.contains(observer))
                return;
            AXWorldLogEntry entry;
            entry.kind = AXWorldLogEntry::Kind::delivered;
            entry.pid = processOf(id);
            entry.node = id;
            entry.attribute = notification;
            record(entry);
            if (deliver_)
                deliver_(observer, id, notification);
        });
    }
}

// ---- Raw access ---------------------------------------------------------------------

AXAttributeValue AXWorld::read(NodeID id, std::string_view name) const {
    if (duringRead) {
        const auto hook = duringRead;  // a copy: it may replace itself
        if (hook(id, name))
            duringRead = nullptr;
    }
    const auto* n = node(id);
    if (!n || !n->alive)
        return AXError{AXStatus::invalidUIElement};
    const auto* proc = process(n->pid);
    if (!proc->info.accessible || n->failReads)
        return AXError{AXStatus::cannotComplete};
    if (name == "AXWindows" && proc->windowListError != 0)
        return AXError{proc->windowListError};
    const auto found = n->attributes.find(name);
    if (found == n->attributes.end())
        return AXError{AXStatus::noValue};
    if (const auto* list = std::get_if<AXElementList>(&found->second)) {
        // Destroyed elements are no longer listed.
        AXElementList live;
        for (const auto element : list->elements) {
            if (exists(element.element))
                live.elements.push_back(element);
        }
        return live;
    }
    return found->second;
}

std::optional<std::vector<AXAttributeValue>> AXWorld::readMany(
    NodeID id, std::span<const std::string_view> names) const {
    const auto* n = node(id);
    if (!n || !n->alive || n->failReads || !process(n->pid)->info.accessible)
        return std::nullopt;
    std::vector<AXAttributeValue> values;
    for (const auto name : names)
        values.push_back(read(id, name));
    return values;
}

std::int32_t AXWorld::write(NodeID id, std::string_view name, const AXAttributeValue& value) {
    auto* n = node(id);
    AXWorldLogEntry entry;
    entry.kind = AXWorldLogEntry::Kind::write;
    entry.node = id;
    entry.attribute = std::string(name);
    entry.text = textForm(value);
    entry.pid = n ? n->pid : 0;
    record(entry);
    if (!n || !n->alive)
        return AXStatus::invalidUIElement;
    if (n->refuseWrites || !process(n->pid)->info.accessible)
        return AXStatus::cannotComplete;
    if (name == "AXValue") {
        const auto* text = std::get_if<AXText>(&value);
        if (!text)
            return AXStatus::illegalArgument;
        const auto units = toUTF16(text->text);
        setTextAndSelection(id, units, AXRange{static_cast<std::int64_t>(units.size()), 0});
    } else if (name == "AXSelectedTextRange") {
        const auto* range = std::get_if<AXRange>(&value);
        if (!range)
            return AXStatus::illegalArgument;
        setTextAndSelection(id, toUTF16(text(id).value_or("")), *range);
    } else if (name == "AXFocused") {
        const auto* flag = std::get_if<AXBoolean>(&value);
        if (!flag)
            return AXStatus::illegalArgument;
        if (flag->value)
            focus(id);
    } else {
        n->attributes[std::string(name)] = value;
    }
    return AXStatus::success;
}

std::int32_t AXWorld::perform(NodeID id, std::string_view action) {
    auto* n = node(id);
    AXWorldLogEntry entry;
    entry.kind = AXWorldLogEntry::Kind::press;
    entry.node = id;
    entry.attribute = std::string(action);
    entry.pid = n ? n->pid : 0;
    record(entry);
    if (!n || !n->alive)
        return AXStatus::invalidUIElement;
    if (action != "AXPress" || n->refusePress)
        return AXStatus::actionUnsupported;
    if (n->press) {
        const auto behaviour = n->press;
        behaviour(*this, id);
    }
    return AXStatus::success;
}

// ---- Log ----------------------------------------------------------------------------

std::vector<AXWorldLogEntry> AXWorld::log(AXWorldLogEntry::Kind kind) const {
    std::vector<AXWorldLogEntry> result;
    std::copy_if(log_.begin(), log_.end(), std::back_inserter(result),
                 [kind](const auto& entry) { return entry.kind == kind; });
    return result;
}

void AXWorld::record(AXWorldLogEntry entry) {
    entry.at = now();
    log_.push_back(std::move(entry));
}

// ---- Lookup -------------------------------------------------------------------------

AXWorld::Node* AXWorld::node(NodeID id) {
    const auto found = nodes_.find(id);
    return found == nodes_.end() ? nullptr : &found->second;
}

const AXWorld::Node* AXWorld::node(NodeID id) const {
    const auto found = nodes_.find(id);
    return found == nodes_.end() ? nullptr : &found->second;
}

AXWorld::Process* AXWorld::process(std::int32_t pid) {
    const auto found = processes_.find(pid);
    return found == processes_.end() ? nullptr : &found->second;
}

const AXWorld::Process* AXWorld::process(std::int32_t pid) const {
    const auto found = processes_.find(pid);
    return found == processes_.end() ? nullptr : &found->second;
}

}  // namespace wayrune
