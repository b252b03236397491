#include "LinuxAccessibility/Bus/LibAtspiSource.hpp"

#include <atspi/atspi.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "LinuxAccessibility/Bus/AccessibilityBus.hpp"
#include "LinuxAccessibility/Bus/PipelinedCalls.hpp"
#include "LinuxAccessibility/Bus/RecentAnswers.hpp"

namespace wayrune {

namespace {

// The event types the desktop layer follows.
// The two property changes say when a name or description read before is out of date.
constexpr std::array<const char*, 13> listenedEvents{
    "window:create",
    "window:activate",
    "window:deactivate",
    "window:destroy",
    "object:state-changed",
    "object:children-changed",
    "object:text-changed",
    "object:text-selection-changed",
    "object:text-caret-moved",
    "object:selection-changed",
    "object:bounds-changed",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
};

std::string takeString(gchar* text) {
    if (!text)
        return {};
    std::string result(text);
    g_free(text);
    return result;
}

std::map<std::string, std::string> takeTable(GHashTable* table) {
    std::map<std::string, std::string> result;
    if (!table)
        return result;
    GHashTableIter iterator;
    gpointer key = nullptr;
    gpointer value = nullptr;
    g_hash_table_iter_init(&iterator, table);
    while (g_hash_table_iter_next(&iterator, &key, &value)) {
        result[static_cast<const char*>(key)] = value ? static_cast<const char*>(value) : "";
    }
    g_hash_table_unref(table);
    return result;
}

struct EventRelease {
    void operator()(::AtspiEvent* event) const { g_boxed_free(ATSPI_TYPE_EVENT, event); }
};

// The deadline of every request, as last given to the library.
int requestTimeout = LibAtspiSource::defaultRequestTimeoutMilliseconds;

}  // namespace

struct LibAtspiSource::Impl {
    std::int32_t selfPID = 0;
    struct Object {
        AtspiAccessible* accessible = nullptr;  // one reference of ours
        std::string key;                        // "<bus name> <path>"
    };
    std::unordered_map<AtspiNode, Object> objects;
    std::unordered_map<std::string, AtspiNode> numbers;  // by key
    // Every number of an application (by bus name), for when it leaves the bus.
    std::unordered_map<std::string, std::unordered_set<AtspiNode>> byBus;
    AtspiNode next = 1;
    std::unordered_map<std::string, std::int32_t> pids;  // by bus name
    std::unordered_map<std::string, std::chrono::steady_clock::time_point> failedUntil;
    std::unordered_map<std::string, int> slowStreaks;  // requests in a row that ran out
    std::unordered_map<std::string, AtspiRole> rolesByName;
    // What an object cannot change while it lives (its role, its application, that
    // application's toolkit) is asked once; not its parent, as toolkits move objects (Qt
    // makes widgets as windows of their own and then places them). Its states are taken
    // again once `statesReuse` has passed or an event of its own or its parent's arrived:
    // a pass reads an object's states several times within microseconds.
    std::unordered_map<AtspiNode, std::string> roles;
    std::unordered_map<AtspiNode, AtspiNode> applications;
    std::unordered_map<AtspiNode, std::string> toolkits;
    RecentAnswers<AccessibleStates> recentStates{statesReuse};
    // What `readAhead` was told, for the reads of the same moment.
    RecentAnswers<std::string> recentNames{statesReuse};
    RecentAnswers<std::string> recentDescriptions{statesReuse};
    RecentAnswers<std::string> recentIdentifiers{statesReuse};
    RecentAnswers<AtspiRect> recentExtents{statesReuse};
    // Children as "GetChildren" named them: application and path.
    using References = std::vector<std::pair<std::string, std::string>>;
    RecentAnswers<References> recentChildren{statesReuse};
    EventHandler handler;
    AtspiEventListener* listener = nullptr;
    std::uint64_t requests = 0;
    std::uint64_t timeouts = 0;  // requests the library reported as run out
    std::uint64_t unanswered = 0;

    ~Impl() {
        if (listener) {
            for (const auto* type : listenedEvents)
                atspi_event_listener_deregister(listener, type, nullptr);
            g_object_unref(listener);
        }
        for (auto& [number, object] : objects)
            g_object_unref(object.accessible);
    }

    static const char* busNameOf(AtspiAccessible* object) {
        const auto* base = ATSPI_OBJECT(object);
        return base->app && base->app->bus_name ? base->app->bus_name : "";
    }

    // Takes over one reference to `object`.
    AtspiNode wrap(AtspiAccessible* object) {
        if (!object)
            return 0;
        const auto* base = ATSPI_OBJECT(object);
        std::string key = std::string(busNameOf(object)) + " " + (base->path ? base->path : "");
        if (const auto found = numbers.find(key); found != numbers.end()) {
            g_object_unref(object);
            return found->second;
        }
        const auto number = next++;
        byBus[busNameOf(object)].insert(number);
        numbers.emplace(key, number);
        objects.emplace(number, Object{object, std::move(key)});
        return number;
    }

    // Drops the object: no answer of the bus names it any more. Constant time.
    void forgetObject(AtspiNode node) {
        const auto found = objects.find(node);
        if (found == objects.end())
            return;
        if (const auto bus = byBus.find(busNameOf(found->second.accessible)); bus != byBus.end()) {
            bus->second.erase(node);
            if (bus->second.empty())
                byBus.erase(bus);
        }
        numbers.erase(found->second.key);
        forgetFacts(node);
        g_object_unref(found->second.accessible);
        objects.erase(found);
    }

    // Drops everything of an application that left the bus: its objects, its process and
    // how it answered.
    void forgetBus(const std::string& bus) {
        if (bus.empty())
            return;
        if (const auto found = byBus.find(bus); found != byBus.end()) {
            const std::vector<AtspiNode> gone(found->second.begin(), found->second.end());
            for (const auto node : gone)
                forgetObject(node);
        }
        byBus.erase(bus);
        pids.erase(bus);
        failedUntil.erase(bus);
        slowStreaks.erase(bus);
    }

    std::int32_t pidOfBus(AtspiAccessible* object) {
        const std::string bus = busNameOf(object);
        if (bus.empty())
            return -1;
        if (const auto found = pids.find(bus); found != pids.end())
            return found->second;
        GError* error = nullptr;
        // Answered by the bus daemon, not by the application.
        const auto pid = static_cast<std::int32_t>(atspi_accessible_get_process_id(object, &error));
        if (error) {
            g_error_free(error);
            return -1;
        }
        pids[bus] = pid;
        return pid;
    }

    // The object when it may be asked (known, not of this process, its application not
    // resting after a timeout), counted as one request.
    AtspiAccessible* usable(AtspiNode node) {
        auto* object = askable(node);
        if (object)
            ++requests;
        return object;
    }

    AtspiAccessible* askable(AtspiNode node) {
        const auto found = objects.find(node);
        if (found == objects.end()) {
            ++unanswered;
            return nullptr;
        }
        AtspiAccessible* object = found->second.accessible;
        const std::string bus = busNameOf(object);
        if (const auto resting = failedUntil.find(bus); resting != failedUntil.end()) {
            if (std::chrono::steady_clock::now() < resting->second) {
                ++unanswered;
                return nullptr;
            }
            failedUntil.erase(resting);
        }
        if (pidOfBus(object) == selfPID) {
            ++unanswered;
            return nullptr;
        }
        return object;
    }

    // One request to an object's application. Many of the library's getters swallow the
    // error of a request that ran out of time and answer empty, so a request is also
    // judged by how long it took: one that lasted the whole deadline ran out. The object
    // is held for the request's whole length: while the library waits for the answer it
    // delivers the events that arrive, and the handling of one may forget the object.
    class Request {
    public:
        Request(Impl& impl, AtspiNode node)
            : impl(impl),
              object(held(impl.usable(node))),
              start(std::chrono::steady_clock::now()),
              timeoutsBefore(impl.timeouts) {}
        ~Request() {
            if (object) {
                impl.judge(object,
                           impl.timeouts != timeoutsBefore ||
                               std::chrono::steady_clock::now() - start >= impl.slowRequest());
                g_object_unref(object);
            }
        }
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;
        AtspiAccessible* get() const { return object; }

    private:
        Impl& impl;
        AtspiAccessible* object;
        std::chrono::steady_clock::time_point start;
        std::uint64_t timeoutsBefore;
    };

    static AtspiAccessible* held(AtspiAccessible* object) {
        return object ? static_cast<AtspiAccessible*>(g_object_ref(object)) : nullptr;
    }

    static std::chrono::milliseconds slowRequest() {
        return std::chrono::milliseconds(requestTimeout);
    }
    void rest(AtspiAccessible* object) {
        failedUntil[busNameOf(object)] = std::chrono::steady_clock::now() + failFastPeriod;
    }
    // Two requests in a row that ran out: a hung application. One alone may be a busy
    // one (a browser opening its dialog), which answers the next.
    void judge(AtspiAccessible* object, bool ranOut) {
        if (ranOut)
            ++unanswered;
        auto& streak = slowStreaks[busNameOf(object)];
        streak = ranOut ? streak + 1 : 0;
        if (streak >= 2) {
            streak = 0;
            rest(object);
        }
    }

    // Consumes `error`; a timeout counts against the object's application as a request
    // that ran out.
    bool failed(AtspiAccessible* object, GError* error) {
        if (!error)
            return false;
        ++unanswered;
        // The library passes the D-Bus error on as its message ("Did not receive a reply",
        // "org.freedesktop.DBus.Error.NoReply", "Timeout was reached").
        std::string message = error->message ? error->message : "";
        for (auto& c : message)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool timeout = message.find("noreply") != std::string::npos ||
                             message.find("no reply") != std::string::npos ||
                             message.find("receive a reply") != std::string::npos ||
                             message.find("timeout") != std::string::npos ||
                             message.find("timed out") != std::string::npos;
        if (timeout && object)
            ++timeouts;
        g_error_free(error);
        return true;
    }

    // One text of an object through a libatspi getter; empty when the object may not be
    // asked or the call fails.
    std::string text(AtspiNode node, gchar* (*getter)(AtspiAccessible*, GError**)) {
        const Request request(*this, node);
        auto* object = request.get();
        if (!object)
            return {};
        GError* error = nullptr;
        auto value = takeString(getter(object, &error));
        failed(object, error);
        return value;
    }

    std::optional<AtspiRole> roleNamed(const std::string& name) {
        if (rolesByName.empty()) {
            for (int value = 0; value < ATSPI_ROLE_COUNT; ++value) {
                rolesByName[takeString(atspi_role_get_name(static_cast<AtspiRole>(value)))] =
                    static_cast<AtspiRole>(value);
            }
        }
        const auto found = rolesByName.find(name);
        if (found == rolesByName.end())
            return std::nullopt;
        return found->second;
    }

    void forgetRecent(AtspiNode node) {
        recentStates.forget(node);
        recentNames.forget(node);
        recentDescriptions.forget(node);
        recentIdentifiers.forget(node);
        recentExtents.forget(node);
        recentChildren.forget(node);
    }

    // Drops what an event may have made stale about its source and child.
    void noteChange(AtspiNode source, AtspiNode child) {
        forgetRecent(source);
        if (child)
            forgetRecent(child);
    }

    void forgetFacts(AtspiNode node) {
        roles.erase(node);
        applications.erase(node);
        toolkits.erase(node);
        forgetRecent(node);
    }

    static std::string roleName(AtspiRole value) {
        return value == ATSPI_ROLE_DESKTOP_FRAME ? std::string("desktop frame")
                                                 : takeString(atspi_role_get_name(value));
    }

    // The number of a child the bus named by its application and path; nothing when it
    // lives in another application than its parent (a plug in a socket), whose object
    // only the library can make.
    std::optional<AtspiNode> childNamed(AtspiAccessible* parent, const std::string& bus,
                                        const std::string& path) {
        if (path == ATSPI_DBUS_PATH_NULL)
            return AtspiNode{0};
        if (const auto found = numbers.find(bus + " " + path); found != numbers.end())
            return found->second;
        AtspiApplication* app = ATSPI_OBJECT(parent)->app;
        if (!app || !app->bus_name || bus != app->bus_name)
            return std::nullopt;
        // The library's own object when it made one already, else one of the same kind.
        auto* known =
            app->hash ? static_cast<AtspiAccessible*>(g_hash_table_lookup(app->hash, path.c_str()))
                      : nullptr;
        auto* object = known ? static_cast<AtspiAccessible*>(g_object_ref(known))
                             : _atspi_accessible_new(app, path.c_str());
        return wrap(object);
    }

    // The children through one "GetChildren" request; nothing when the application cannot
    // list them so (too many, an unknown method, a child elsewhere).
    std::optional<std::vector<AtspiNode>> listedChildren(AtspiNode node);
    // The numbers of the children the bus named; nothing when one cannot be made.
    std::optional<std::vector<AtspiNode>> numbered(AtspiAccessible* parent,
                                                   const References& references) {
        // One listing, however long, is one request; only the first children are numbered.
        const auto count = std::min(references.size(), std::size_t{AtspiSource::maxChildren});
        std::vector<AtspiNode> result;
        result.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto& [bus, path] = references[i];
            const auto child = childNamed(parent, bus, path);
            if (!child)
                return std::nullopt;
            result.push_back(*child);
        }
        return result;
    }

    // The role's name, asked once per object.
    std::string roleOf(AtspiNode node);

    static void onEvent(::AtspiEvent* event, void* data);
};

void LibAtspiSource::Impl::onEvent(::AtspiEvent* event, void* data) {
    // Every listener is handed a copy of the event of its own, holding its source, its
    // object and its rectangle: kept, it would keep all of them for good.
    const std::unique_ptr<::AtspiEvent, EventRelease> owned(event);
    auto* self = static_cast<Impl*>(data);
    if (!event || !event->source || !event->type || !self->handler)
        return;
    wayrune::AtspiEvent copy;
    copy.type = event->type;
    copy.pid = self->pidOfBus(event->source);
    if (copy.pid == self->selfPID)
        return;
    copy.source = self->wrap(static_cast<AtspiAccessible*>(g_object_ref(event->source)));
    copy.detail1 = event->detail1;
    copy.detail2 = event->detail2;
    if (G_VALUE_HOLDS(&event->any_data, ATSPI_TYPE_ACCESSIBLE)) {
        if (auto* child = static_cast<AtspiAccessible*>(g_value_get_object(&event->any_data)))
            copy.child = self->wrap(static_cast<AtspiAccessible*>(g_object_ref(child)));
    }
    self->noteChange(copy.source, copy.child);
    // An application that leaves the bus is forgotten once the handler has seen it go:
    // nothing of it answers again, and its process number may be taken again.
    std::string departing;
    if (copy.type == "object:children-changed:remove" && copy.child) {
        if (const auto found = self->objects.find(copy.child); found != self->objects.end())
            departing = busNameOf(found->second.accessible);
    }
    const auto handler = self->handler;
    handler(copy);
    if (!departing.empty() && self->roleOf(copy.source) == "desktop frame")
        self->forgetBus(departing);
}

std::uint64_t LibAtspiSource::requestsMade() const {
    return impl->requests;
}

std::uint64_t LibAtspiSource::unansweredReads() const {
    return impl->unanswered;
}

void LibAtspiSource::setRequestTimeout(int milliseconds) {
    requestTimeout = milliseconds;
    atspi_set_timeout(milliseconds, milliseconds);
}

LibAtspiSource::LibAtspiSource(std::int32_t selfPID) : impl(std::make_unique<Impl>()) {
    impl->selfPID = selfPID > 0 ? selfPID : static_cast<std::int32_t>(getpid());
    if (!AccessibilityBus::isReachable())
        return;
    setRequestTimeout(defaultRequestTimeoutMilliseconds);
    // atspi_init answers 1 when it was initialised before: both mean it is ready.
    const int status = atspi_init();
    available = status == 0 || status == 1;
}

LibAtspiSource::~LibAtspiSource() = default;

std::vector<AtspiNode> LibAtspiSource::applications() {
    std::vector<AtspiNode> result;
    if (!available)
        return result;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop)
        return result;
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(desktop, &error);
    if (!impl->failed(nullptr, error)) {
        for (gint i = 0; i < count; ++i) {
            GError* childError = nullptr;
            AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, &childError);
            if (impl->failed(nullptr, childError) || !app)
                continue;
            result.push_back(impl->wrap(app));
        }
    }
    g_object_unref(desktop);
    return result;
}

std::optional<std::int32_t> LibAtspiSource::processOf(AtspiNode node) {
    const auto found = impl->objects.find(node);
    if (found == impl->objects.end())
        return std::nullopt;
    const auto pid = impl->pidOfBus(found->second.accessible);
    if (pid <= 0)
        return std::nullopt;
    return pid;
}

AtspiNode LibAtspiSource::applicationOf(AtspiNode node) {
    if (const auto known = impl->applications.find(node); known != impl->applications.end())
        return known->second;
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return 0;
    GError* error = nullptr;
    AtspiAccessible* app = atspi_accessible_get_application(object, &error);
    if (impl->failed(object, error))
        return 0;
    const auto number = impl->wrap(app);
    if (number)
        impl->applications[node] = number;
    return number;
}

std::string LibAtspiSource::toolkitName(AtspiNode application) {
    if (const auto known = impl->toolkits.find(application); known != impl->toolkits.end())
        return known->second;
    auto name = impl->text(application, atspi_accessible_get_toolkit_name);
    if (!name.empty())
        impl->toolkits[application] = name;
    return name;
}

std::string LibAtspiSource::toolkitVersion(AtspiNode application) {
    return impl->text(application, atspi_accessible_get_toolkit_version);
}

std::string LibAtspiSource::role(AtspiNode node) {
    return impl->roleOf(node);
}

std::string LibAtspiSource::Impl::roleOf(AtspiNode node) {
    if (const auto known = roles.find(node); known != roles.end())
        return known->second;
    const Request request(*this, node);
    auto* object = request.get();
    if (!object)
        return {};
    GError* error = nullptr;
    const AtspiRole value = atspi_accessible_get_role(object, &error);
    if (failed(object, error))
        return {};
    auto name = roleName(value);
    if (!name.empty())
        roles[node] = name;
    return name;
}

std::string LibAtspiSource::name(AtspiNode node) {
    if (auto recent = impl->recentNames.find(node, std::chrono::steady_clock::now()))
        return std::move(*recent);
    return impl->text(node, atspi_accessible_get_name);
}

std::string LibAtspiSource::description(AtspiNode node) {
    if (auto recent = impl->recentDescriptions.find(node, std::chrono::steady_clock::now()))
        return std::move(*recent);
    return impl->text(node, atspi_accessible_get_description);
}

std::string LibAtspiSource::accessibleId(AtspiNode node) {
    if (auto recent = impl->recentIdentifiers.find(node, std::chrono::steady_clock::now()))
        return std::move(*recent);
    return impl->text(node, atspi_accessible_get_accessible_id);
}

AccessibleStates LibAtspiSource::states(AtspiNode node) {
    const auto now = std::chrono::steady_clock::now();
    if (const auto recent = impl->recentStates.find(node, now))
        return *recent;
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return {AccessibleState::defunct};
    AtspiStateSet* set = atspi_accessible_get_state_set(object);
    if (!set)
        return {AccessibleState::defunct};
    GArray* list = atspi_state_set_get_states(set);
    AccessibleStates result;
    std::uint64_t bits = 0;
    for (guint i = 0; list && i < list->len; ++i) {
        const auto state = g_array_index(list, AtspiStateType, i);
        if (state >= 0 && state < 64)
            bits |= std::uint64_t{1} << static_cast<unsigned>(state);
    }
    if (list)
        g_array_free(list, TRUE);
    g_object_unref(set);
    result = AccessibleStates(bits);
    if (!result.has(AccessibleState::defunct))
        impl->recentStates.keep(node, result, now);
    return result;
}

AtspiNode LibAtspiSource::parent(AtspiNode node) {
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return 0;
    GError* error = nullptr;
    AtspiAccessible* up = atspi_accessible_get_parent(object, &error);
    if (impl->failed(object, error))
        return 0;
    return impl->wrap(up);
}

std::int32_t LibAtspiSource::childCount(AtspiNode node) {
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return 0;
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(object, &error);
    if (impl->failed(object, error))
        return 0;
    return std::max(count, 0);
}

AtspiNode LibAtspiSource::childAt(AtspiNode node, std::int32_t index) {
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return 0;
    GError* error = nullptr;
    AtspiAccessible* child = atspi_accessible_get_child_at_index(object, index, &error);
    if (impl->failed(object, error))
        return 0;
    return impl->wrap(child);
}

std::optional<std::vector<AtspiNode>> LibAtspiSource::Impl::listedChildren(AtspiNode node) {
    if (const auto recent = recentChildren.find(node, std::chrono::steady_clock::now())) {
        if (auto* object = askable(node)) {
            if (auto listed = numbered(object, *recent))
                return listed;
        }
    }
    const Request request(*this, node);
    auto* object = request.get();
    if (!object)
        return std::vector<AtspiNode>{};
    const auto* base = ATSPI_OBJECT(object);
    PipelinedCalls call(requestTimeout);
    const auto asked = call.add(base->app ? base->app->bus : nullptr, busNameOf(object), base->path,
                                ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetChildren");
    if (!asked)
        return std::nullopt;
    call.wait();
    if (call.ranOut(*asked)) {
        ++timeouts;
        return std::vector<AtspiNode>{};  // as a count that could not be read
    }
    const auto references = PipelinedCalls::references(call.reply(*asked));
    if (!references)
        return std::nullopt;
    return numbered(object, *references);
}

std::vector<AtspiNode> LibAtspiSource::children(AtspiNode node) {
    if (auto listed = impl->listedChildren(node))
        return std::move(*listed);
    return AtspiSource::children(node);
}

void LibAtspiSource::readAhead(const std::vector<std::pair<AtspiNode, ReadAhead>>& objects) {
    if (!available || objects.empty())
        return;
    using Call = PipelinedCalls::Call;
    struct Asked {
        AtspiNode node = 0;
        AtspiAccessible* object = nullptr;
        std::optional<Call> states, role, name, description, identifier, extents, children;
    };
    const auto now = std::chrono::steady_clock::now();
    PipelinedCalls batch(requestTimeout);
    std::vector<Asked> asked;
    asked.reserve(objects.size());
    for (const auto& [node, questions] : objects) {
        auto* object = impl->askable(node);
        if (!object)
            continue;
        const auto* base = ATSPI_OBJECT(object);
        DBusConnection* bus = base->app ? base->app->bus : nullptr;
        const char* destination = Impl::busNameOf(object);
        const char* path = base->path;
        const auto property = [&](const char* name) {
            return batch.add(bus, destination, path, DBUS_INTERFACE_PROPERTIES, "Get",
                             ATSPI_DBUS_INTERFACE_ACCESSIBLE, name);
        };
        Asked entry;
        entry.node = node;
        entry.object = object;  // held below until the answers are judged
        // What is known already, or answered a moment ago, is not asked again.
        const auto ask = [&](bool wanted, const auto& recent, const char* method) {
            return wanted && !recent.has(entry.node, now)
                       ? batch.add(bus, destination, path, ATSPI_DBUS_INTERFACE_ACCESSIBLE, method)
                       : std::nullopt;
        };
        entry.states = ask(questions.states, impl->recentStates, "GetState");
        entry.children = ask(questions.children, impl->recentChildren, "GetChildren");
        if (questions.role && !impl->roles.contains(node))
            entry.role =
                batch.add(bus, destination, path, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetRole");
        if (questions.nameAndDescription && !impl->recentNames.has(node, now))
            entry.name = property("Name");
        if (questions.nameAndDescription && !impl->recentDescriptions.has(node, now))
            entry.description = property("Description");
        if (questions.accessibleId && !impl->recentIdentifiers.has(node, now))
            entry.identifier = property("AccessibleId");
        if (questions.extents && !impl->recentExtents.has(node, now)) {
            entry.extents = batch.add(bus, destination, path, ATSPI_DBUS_INTERFACE_COMPONENT,
                                      "GetExtents", std::uint32_t{ATSPI_COORD_TYPE_SCREEN});
        }
        bool any = false;
        for (const auto& call : {entry.states, entry.role, entry.name, entry.description,
                                 entry.identifier, entry.extents, entry.children}) {
            if (call) {
                ++impl->requests;
                any = true;
            }
        }
        if (any) {
            Impl::held(object);
            asked.push_back(entry);
        }
    }
    batch.wait();
    // Each application's batch is judged as one request: a hung one runs out on all of it
    // at once.
    std::unordered_map<std::string, std::pair<AtspiAccessible*, bool>> judged;
    for (const auto& entry : asked) {
        const auto node = entry.node;
        bool ranOut = false;
        for (const auto& call : {entry.states, entry.role, entry.name, entry.description,
                                 entry.identifier, entry.extents, entry.children}) {
            ranOut = ranOut || (call && batch.ranOut(*call));
        }
        auto& verdict = judged[Impl::busNameOf(entry.object)];
        verdict.first = entry.object;
        verdict.second = verdict.second || ranOut;
        const auto reply = [&](const std::optional<Call>& call) {
            return call ? batch.reply(*call) : nullptr;
        };
        const auto at = [&](const std::optional<Call>& call) { return batch.answeredAt(*call); };
        // Only answers are kept: a question that failed is asked again when it is read.
        if (const auto bits = PipelinedCalls::stateBits(reply(entry.states))) {
            const AccessibleStates states(*bits);
            if (!states.has(AccessibleState::defunct))
                impl->recentStates.keep(node, states, at(entry.states));
        }
        if (const auto role = PipelinedCalls::number(reply(entry.role))) {
            if (auto name = Impl::roleName(static_cast<AtspiRole>(*role)); !name.empty())
                impl->roles[node] = std::move(name);
        }
        if (auto name = PipelinedCalls::stringProperty(reply(entry.name)))
            impl->recentNames.keep(node, std::move(*name), at(entry.name));
        if (auto text = PipelinedCalls::stringProperty(reply(entry.description)))
            impl->recentDescriptions.keep(node, std::move(*text), at(entry.description));
        if (auto identifier = PipelinedCalls::stringProperty(reply(entry.identifier)))
            impl->recentIdentifiers.keep(node, std::move(*identifier), at(entry.identifier));
        if (const auto rect = PipelinedCalls::rectangle(reply(entry.extents)))
            impl->recentExtents.keep(node, *rect, at(entry.extents));
        if (auto listed = PipelinedCalls::references(reply(entry.children)))
            impl->recentChildren.keep(node, std::move(*listed), at(entry.children));
    }
    for (const auto& [bus, verdict] : judged)
        impl->judge(verdict.first, verdict.second);
    for (const auto& entry : asked)
        g_object_unref(entry.object);
}

std::optional<AtspiRect> LibAtspiSource::extents(AtspiNode node) {
    if (auto recent = impl->recentExtents.find(node, std::chrono::steady_clock::now()))
        return recent;
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return std::nullopt;
    AtspiComponent* component = atspi_accessible_get_component_iface(object);
    if (!component)
        return std::nullopt;
    GError* error = nullptr;
    ::AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
    g_object_unref(component);
    if (impl->failed(object, error) || !rect)
        return std::nullopt;
    AtspiRect result{static_cast<double>(rect->x), static_cast<double>(rect->y),
                     static_cast<double>(rect->width), static_cast<double>(rect->height)};
    g_free(rect);
    return result;
}

std::optional<AtspiText> LibAtspiSource::text(AtspiNode node) {
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return std::nullopt;
    ::AtspiText* iface = atspi_accessible_get_text_iface(object);
    if (!iface)
        return std::nullopt;
    AtspiText result;
    GError* error = nullptr;
    result.text = takeString(atspi_text_get_text(iface, 0, -1, &error));
    if (impl->failed(object, error)) {
        g_object_unref(iface);
        return std::nullopt;
    }
    if (result.text.empty()) {
        // GTK 4 gives nothing for "to the end" (-1): ask for its length's worth.
        error = nullptr;
        const gint count = atspi_text_get_character_count(iface, &error);
        if (!impl->failed(object, error) && count > 0) {
            error = nullptr;
            result.text = takeString(atspi_text_get_text(iface, 0, count, &error));
            impl->failed(object, error);
        }
    }
    error = nullptr;
    result.caret = atspi_text_get_caret_offset(iface, &error);
    impl->failed(object, error);
    result.selectionStart = result.selectionEnd = result.caret;
    error = nullptr;
    const gint selections = atspi_text_get_n_selections(iface, &error);
    if (!impl->failed(object, error) && selections > 0) {
        error = nullptr;
        AtspiRange* range = atspi_text_get_selection(iface, 0, &error);
        if (!impl->failed(object, error) && range) {
            result.selectionStart = range->start_offset;
            result.selectionEnd = range->end_offset;
        }
        g_free(range);
    }
    g_object_unref(iface);
    return result;
}

bool LibAtspiSource::isEditableText(AtspiNode node) {
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return false;
    AtspiEditableText* iface = atspi_accessible_get_editable_text_iface(object);
    if (!iface)
        return false;
    g_object_unref(iface);
    return true;
}

std::vector<AtspiNode> LibAtspiSource::labelledBy(AtspiNode node) {
    std::vector<AtspiNode> result;
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return result;
    GError* error = nullptr;
    GArray* relations = atspi_accessible_get_relation_set(object, &error);
    if (impl->failed(object, error) || !relations)
        return result;
    for (guint i = 0; i < relations->len; ++i) {
        AtspiRelation* relation = g_array_index(relations, AtspiRelation*, i);
        if (atspi_relation_get_relation_type(relation) == ATSPI_RELATION_LABELLED_BY) {
            const gint targets = atspi_relation_get_n_targets(relation);
            for (gint t = 0; t < targets; ++t)
                result.push_back(impl->wrap(atspi_relation_get_target(relation, t)));
        }
        g_object_unref(relation);
    }
    g_array_free(relations, TRUE);
    return result;
}

std::map<std::string, std::string> LibAtspiSource::attributes(AtspiNode node) {
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return {};
    GError* error = nullptr;
    GHashTable* table = atspi_accessible_get_attributes(object, &error);
    if (impl->failed(object, error))
        return {};
    return takeTable(table);
}

std::map<std::string, std::string> LibAtspiSource::documentAttributes(AtspiNode node) {
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return {};
    AtspiDocument* document = atspi_accessible_get_document_iface(object);
    if (!document)
        return {};
    GError* error = nullptr;
    GHashTable* table = atspi_document_get_document_attributes(document, &error);
    g_object_unref(document);
    if (impl->failed(object, error))
        return {};
    return takeTable(table);
}

std::vector<AtspiNode> LibAtspiSource::selectedChildren(AtspiNode node) {
    std::vector<AtspiNode> result;
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return result;
    AtspiSelection* selection = atspi_accessible_get_selection_iface(object);
    if (!selection)
        return result;
    GError* error = nullptr;
    const gint count = atspi_selection_get_n_selected_children(selection, &error);
    if (!impl->failed(object, error)) {
        for (gint i = 0; i < std::min(count, 256); ++i) {
            GError* childError = nullptr;
            AtspiAccessible* child = atspi_selection_get_selected_child(selection, i, &childError);
            if (impl->failed(object, childError))
                break;
            if (child)
                result.push_back(impl->wrap(child));
        }
    }
    g_object_unref(selection);
    return result;
}

std::vector<std::string> LibAtspiSource::actions(AtspiNode node) {
    std::vector<std::string> result;
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return result;
    AtspiAction* action = atspi_accessible_get_action_iface(object);
    if (!action)
        return result;
    GError* error = nullptr;
    const gint count = atspi_action_get_n_actions(action, &error);
    if (!impl->failed(object, error)) {
        for (gint i = 0; i < count; ++i) {
            GError* nameError = nullptr;
            auto name = takeString(atspi_action_get_action_name(action, i, &nameError));
            if (!impl->failed(object, nameError))
                result.push_back(std::move(name));
        }
    }
    g_object_unref(action);
    return result;
}

AtspiNode LibAtspiSource::findDescendant(AtspiNode root, AccessibleStates required,
                                         const std::vector<std::string>& roles,
                                         std::int32_t limit) {
    AtspiCollection* collection = nullptr;
    {
        const Impl::Request probe(*impl, root);
        if (!probe.get())
            return 0;
        collection = atspi_accessible_get_collection_iface(probe.get());
    }
    // Without Collection (Qt, GTK 4) the walk is many requests, each judged on its own.
    if (!collection)
        return AtspiSource::findDescendant(root, required, roles, limit);
    const Impl::Request request(*impl, root);
    auto* object = request.get();
    if (!object) {
        g_object_unref(collection);
        return 0;
    }
    GArray* stateList = g_array_new(FALSE, FALSE, sizeof(AtspiStateType));
    for (int bit = 0; bit < 64; ++bit) {
        if (required.bits() & (std::uint64_t{1} << bit)) {
            const auto state = static_cast<AtspiStateType>(bit);
            g_array_append_val(stateList, state);
        }
    }
    AtspiStateSet* stateSet = atspi_state_set_new(stateList);
    GArray* roleList = g_array_new(FALSE, FALSE, sizeof(AtspiRole));
    for (const auto& name : roles) {
        if (const auto value = impl->roleNamed(name))
            g_array_append_val(roleList, *value);
    }
    AtspiMatchRule* rule = atspi_match_rule_new(
        stateSet, ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, roleList,
        roles.empty() ? ATSPI_Collection_MATCH_ALL : ATSPI_Collection_MATCH_ANY, nullptr,
        ATSPI_Collection_MATCH_ALL, FALSE);
    GError* error = nullptr;
    GArray* matches = atspi_collection_get_matches(
        collection, rule, ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, &error);
    AtspiNode found = 0;
    if (!impl->failed(object, error) && matches) {
        for (guint i = 0; i < matches->len; ++i) {
            auto* match = g_array_index(matches, AtspiAccessible*, i);
            if (!found && match)
                found = impl->wrap(static_cast<AtspiAccessible*>(g_object_ref(match)));
            if (match)
                g_object_unref(match);
        }
    }
    if (matches)
        g_array_free(matches, TRUE);
    g_object_unref(rule);
    g_object_unref(stateSet);
    g_array_free(stateList, TRUE);
    g_array_free(roleList, TRUE);
    g_object_unref(collection);
    return found;
}

bool LibAtspiSource::isResponding(AtspiNode node) {
    const auto found = impl->objects.find(node);
    if (found == impl->objects.end())
        return true;
    const auto resting = impl->failedUntil.find(Impl::busNameOf(found->second.accessible));
    return resting == impl->failedUntil.end() ||
           std::chrono::steady_clock::now() >= resting->second;
}

bool LibAtspiSource::doAction(AtspiNode node, std::string_view actionName) {
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return false;
    AtspiAction* action = atspi_accessible_get_action_iface(object);
    if (!action)
        return false;
    bool done = false;
    GError* error = nullptr;
    const gint count = atspi_action_get_n_actions(action, &error);
    if (!impl->failed(object, error)) {
        for (gint i = 0; i < count && !done; ++i) {
            GError* nameError = nullptr;
            const auto name = takeString(atspi_action_get_action_name(action, i, &nameError));
            if (impl->failed(object, nameError) || name != actionName)
                continue;
            GError* doError = nullptr;
            const gboolean result = atspi_action_do_action(action, i, &doError);
            done = !impl->failed(object, doError) && result;
            break;
        }
    }
    g_object_unref(action);
    return done;
}

bool LibAtspiSource::setTextContents(AtspiNode node, const std::string& text) {
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return false;
    AtspiEditableText* iface = atspi_accessible_get_editable_text_iface(object);
    if (!iface)
        return false;
    GError* error = nullptr;
    const gboolean result = atspi_editable_text_set_text_contents(iface, text.c_str(), &error);
    g_object_unref(iface);
    return !impl->failed(object, error) && result;
}

bool LibAtspiSource::setSelection(AtspiNode node, std::int64_t start, std::int64_t end) {
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return false;
    ::AtspiText* iface = atspi_accessible_get_text_iface(object);
    if (!iface)
        return false;
    GError* error = nullptr;
    gboolean result = FALSE;
    if (start == end) {
        result = atspi_text_set_caret_offset(iface, static_cast<gint>(start), &error);
    } else {
        const gint selections = atspi_text_get_n_selections(iface, &error);
        if (!impl->failed(object, error)) {
            error = nullptr;
            result = selections > 0 ? atspi_text_set_selection(iface, 0, static_cast<gint>(start),
                                                               static_cast<gint>(end), &error)
                                    : atspi_text_add_selection(iface, static_cast<gint>(start),
                                                               static_cast<gint>(end), &error);
        } else {
            error = nullptr;
        }
    }
    g_object_unref(iface);
    return !impl->failed(object, error) && result;
}

bool LibAtspiSource::grabFocus(AtspiNode node) {
    const Impl::Request request(*impl, node);
    auto* object = request.get();
    if (!object)
        return false;
    AtspiComponent* component = atspi_accessible_get_component_iface(object);
    bool done = false;
    if (component) {
        GError* error = nullptr;
        const gboolean result = atspi_component_grab_focus(component, &error);
        done = !impl->failed(object, error) && result;
        g_object_unref(component);
    }
    // Qt answers focus requests through its "SetFocus" action.
    return done || doAction(node, "SetFocus");
}

void LibAtspiSource::setEventHandler(EventHandler handler) {
    impl->handler = std::move(handler);
}

bool LibAtspiSource::listen() {
    if (!available)
        return false;
    if (impl->listener)
        return true;
    impl->listener = atspi_event_listener_new(&Impl::onEvent, impl.get(), nullptr);
    bool any = false;
    for (const auto* type : listenedEvents) {
        GError* error = nullptr;
        if (atspi_event_listener_register(impl->listener, type, &error))
            any = true;
        if (error)
            g_error_free(error);
    }
    return any;
}

void LibAtspiSource::dispatchPending() {
    if (!available)
        return;
    // Bounded, so a flood of events cannot keep the caller's loop from its own work.
    for (int i = 0; i < 200 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

void LibAtspiSource::forget(AtspiNode node) {
    impl->forgetObject(node);
}

std::size_t LibAtspiSource::objectCount() const {
    return impl->objects.size();
}

}  // namespace wayrune
