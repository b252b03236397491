#include "ContextProviders/Support/AtspiAXPlatform.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace wayrune {

struct AtspiAXPlatform::State {
    Seams seams;
    // The last frame each process activated. Bus thread only.
    std::unordered_map<std::int32_t, AtspiNode> lastActiveFrame;
    // The last answer of the trust and when it was given; any thread.
    std::mutex trustLock;
    std::optional<std::pair<bool, std::chrono::steady_clock::time_point>> trust;

    // Runs `work` on the bus thread; false when it did not run.
    bool onBus(const std::function<void()>& work) const {
        if (!seams.tree)
            return false;
        if (!seams.runOnBusThread) {
            work();
            return true;
        }
        return seams.runOnBusThread(work);
    }

    bool isStandardWindow(AtspiNode window) const {
        return window != 0 && seams.tree->roleOf(window).subrole == "AXStandardWindow";
    }

    AtspiNode mainWindow(AtspiNode application, std::int32_t pid) {
        AtspiAXTree& tree = *seams.tree;
        const auto windows = tree.windows(application);
        // The dialog's own parent: activation alone names the wrong window when the
        // dialog opened for a window behind the active one, or the toolkit announced no
        // activation (GTK 4).
        if (const auto parent =
                seams.dialogParentName ? seams.dialogParentName(pid) : std::nullopt) {
            for (const auto window : windows) {
                if (tree.source().name(window) == *parent && isStandardWindow(window))
                    return window;
            }
        }
        if (const auto found = lastActiveFrame.find(pid); found != lastActiveFrame.end()) {
            if (std::find(windows.begin(), windows.end(), found->second) != windows.end())
                return found->second;
            lastActiveFrame.erase(found);  // closed or hidden since
        }
        // No activation seen yet: the active frame, else the first shown frame.
        if (const auto focused = tree.focusedWindow(application); isStandardWindow(focused))
            return focused;
        for (const auto window : windows) {
            if (isStandardWindow(window))
                return window;
        }
        return 0;
    }
};

namespace {

int milliseconds(float seconds, int fallback) {
    if (!std::isfinite(seconds) || seconds <= 0)
        return fallback;
    return static_cast<int>(std::lround(std::min(seconds, 60.0f) * 1000.0f));
}

AXPlatformValue textValue(const std::string& text) {
    if (text.empty())
        return AXPlatformNull{};
    return text;
}

// One element of the bus: an application or an object of one of its windows.
class AtspiAXElement final : public AXPlatformElement {
public:
    AtspiAXElement(std::shared_ptr<AtspiAXPlatform::State> state, AtspiNode node, std::int32_t pid,
                   bool isApplication, int timeout,
                   std::optional<AtspiAXAttributes> record = std::nullopt,
                   std::optional<std::vector<AtspiNode>> listedChildren = std::nullopt)
        : state(std::move(state)),
          node(node),
          pid(pid),
          isApplication(isApplication),
          timeout(timeout),
          record(std::move(record)),
          listedChildren(std::move(listedChildren)) {}

    AtspiNode busNode() const { return node; }

    void setMessagingTimeout(float seconds) override {
        timeout = milliseconds(seconds, state->seams.defaultTimeoutMilliseconds);
    }

    std::optional<std::vector<AXPlatformValue>> copyMultipleAttributeValues(
        const std::vector<std::string>& names) override {
        const auto answer = [&](const AtspiAXAttributes& attributes) {
            std::vector<AXPlatformValue> values;
            values.reserve(names.size());
            for (const auto& name : names) {
                auto value = isApplication ? applicationValue(name) : objectValue(attributes, name);
                values.push_back(value ? std::move(*value) : AXPlatformValue{AXPlatformError{}});
            }
            return values;
        };
        if (record && !needsBus(*record, names))
            return answer(*record);
        std::optional<std::vector<AXPlatformValue>> result;
        request([&] {
            if (isApplication)
                result = answer(AtspiAXAttributes{});
            else
                result = answer(record ? *record : tree().attributes(node));
        });
        return result;
    }

    std::optional<AXPlatformValue> copyAttributeValue(std::string_view name) override {
        const std::vector<std::string> names{std::string(name)};
        if (record && !needsBus(*record, names))
            return objectValue(*record, name);
        // Listed with the record as having none: nothing more to ask.
        if (name == "AXChildren" && listedChildren && listedChildren->empty())
            return AXPlatformElementList{};
        std::optional<AXPlatformValue> result;
        request([&] {
            if (isApplication)
                result = applicationValue(name);
            else if (name == "AXChildren")
                result = elements(tree().childrenWithAttributes(node, listedChildren));
            else
                result = objectValue(record ? *record : tree().attributes(node), name);
        });
        return result;
    }

    bool isSameElement(const AXPlatformElement& other) const override {
        const auto* bus = dynamic_cast<const AtspiAXElement*>(&other);
        return bus && bus->node == node;
    }

private:
    AtspiAXTree& tree() const { return *state->seams.tree; }

    // Runs the reading on the bus thread under this element's time-out.
    void request(const std::function<void()>& read) {
        state->onBus([&] {
            const auto& seams = state->seams;
            const bool changed = timeout != seams.defaultTimeoutMilliseconds;
            if (changed && seams.setRequestTimeout)
                seams.setRequestTimeout(timeout);
            read();
            if (changed && seams.setRequestTimeout)
                seams.setRequestTimeout(seams.defaultTimeoutMilliseconds);
        });
    }

    AXPlatformValue element(AtspiNode object) const {
        if (object == 0)
            return AXPlatformNull{};
        return AXPlatformElementPtr(
            std::make_shared<AtspiAXElement>(state, object, pid, false, timeout));
    }

    // The objects with their attribute records, read in the same visit to the bus: every
    // reader of a list of children asks each child for its attributes next, and each
    // request would otherwise be a hand-over to the bus's thread of its own. Where the bus
    // listed a child's own children with its record, they are kept with it too: a reader
    // of children walks on, and an object is read as it was when first read.
    AXPlatformValue elements(std::vector<AtspiAXTree::ChildRecord> objects) const {
        AXPlatformElementList list;
        for (auto& child : objects) {
            list.elements.push_back(std::make_shared<AtspiAXElement>(
                state, child.node, pid, false, timeout, std::move(child.attributes),
                std::move(child.children)));
        }
        return list;
    }

    // Whether answering `names` from a record read before still needs the bus: the
    // children, and a window's title from the window manager.
    static bool needsBus(const AtspiAXAttributes& attributes,
                         const std::vector<std::string>& names) {
        if (attributes.role == "AXWindow" && attributes.title.empty())
            return true;
        return std::find(names.begin(), names.end(), "AXChildren") != names.end();
    }

    std::optional<AXPlatformValue> applicationValue(std::string_view name) const {
        if (name == "AXRole")
            return std::string("AXApplication");
        if (name == "AXFocusedWindow")
            return element(tree().focusedWindow(node));
        if (name == "AXMainWindow")
            return element(state->mainWindow(node, pid));
        if (name == "AXWindows" || name == "AXChildren")
            return elements(tree().childrenWithAttributes(node, listedChildren));
        return std::nullopt;
    }

    std::optional<AXPlatformValue> objectValue(const AtspiAXAttributes& record,
                                               std::string_view name) const {
        if (name == "AXRole")
            return textValue(record.role);
        if (name == "AXSubrole")
            return textValue(record.subrole);
        if (name == "AXTitle")
            return textValue(titleOf(record));
        if (name == "AXValue")
            return record.value ? textValue(*record.value) : AXPlatformValue{AXPlatformNull{}};
        if (name == "AXDescription")
            return textValue(record.description);
        if (name == "AXIdentifier")
            return textValue(record.identifier);
        if (name == "AXPlaceholderValue")
            return textValue(record.placeholder);
        if (name == "AXPosition" || name == "AXSize") {
            if (!record.frame)
                return AXPlatformNull{};
            if (name == "AXPosition")
                return AXPlatformPoint{record.frame->x, record.frame->y};
            return AXPlatformSize{record.frame->width, record.frame->height};
        }
        if (name == "AXURL")
            return record.url ? AXPlatformValue{AXPlatformURL{*record.url}}
                              : AXPlatformValue{AXPlatformNull{}};
        if (name == "AXDocument")
            return record.document ? textValue(*record.document) : AXPlatformNull{};
        if (name == "AXChildren")
            return elements(tree().childrenWithAttributes(node, listedChildren));
        return std::nullopt;
    }

    // A frame without a name on the bus takes the window manager's title of the active
    // window, when that window is this process's.
    std::string titleOf(const AtspiAXAttributes& record) const {
        if (!record.title.empty() || record.role != "AXWindow")
            return record.title;
        const auto& nameOfActive = state->seams.activeWindowName;
        if (!nameOfActive || tree().focusedWindow(tree().application(pid)) != node)
            return record.title;
        return nameOfActive(pid).value_or(std::string{});
    }

    std::shared_ptr<AtspiAXPlatform::State> state;
    AtspiNode node;
    std::int32_t pid;
    bool isApplication;
    int timeout;
    // The attributes as read with the list that named the object; a node reads its
    // attributes once and keeps them, so this is the read it would make.
    std::optional<AtspiAXAttributes> record;
    // The object's children as listed with its record, when they were.
    std::optional<std::vector<AtspiNode>> listedChildren;
};

}  // namespace

AtspiAXPlatform::AtspiAXPlatform(Seams seams) : state(std::make_shared<State>()) {
    state->seams = std::move(seams);
    if (!state->seams.now)
        state->seams.now = [] { return std::chrono::steady_clock::now(); };
}

bool AtspiAXPlatform::isProcessTrusted() const {
    const auto now = state->seams.now();
    {
        std::lock_guard guard(state->trustLock);
        if (state->trust && now >= state->trust->second && now - state->trust->second < trustReuse)
            return state->trust->first;
    }
    bool asked = false;
    bool trusted = false;
    state->onBus([&] {
        trusted = !state->seams.trusted || state->seams.trusted();
        asked = true;
    });
    // Without a bus (or when the work could not run) nothing was answered to keep.
    if (asked) {
        std::lock_guard guard(state->trustLock);
        state->trust.emplace(trusted, now);
    }
    return trusted;
}

AXPlatformElementPtr AtspiAXPlatform::applicationElement(std::int32_t pid) const {
    if (pid <= 0)
        return nullptr;
    AtspiNode application = 0;
    state->onBus([&] { application = state->seams.tree->application(pid); });
    if (application == 0)
        return nullptr;
    return std::make_shared<AtspiAXElement>(state, application, pid, true,
                                            state->seams.defaultTimeoutMilliseconds);
}

void AtspiAXPlatform::noteEvent(const AtspiEvent& event) {
    if (!state->seams.tree || event.source == 0)
        return;
    AtspiAXTree& tree = *state->seams.tree;
    const auto pid =
        event.pid > 0 ? std::optional<std::int32_t>(event.pid) : tree.processOf(event.source);
    if (!pid)
        return;
    if (event.type == "window:activate" && tree.isTopLevel(event.source) &&
        state->isStandardWindow(event.source)) {
        state->lastActiveFrame[*pid] = event.source;
    } else if (event.type == "window:destroy") {
        const auto found = state->lastActiveFrame.find(*pid);
        if (found != state->lastActiveFrame.end() && found->second == event.source)
            state->lastActiveFrame.erase(found);
    }
}

}  // namespace wayrune
