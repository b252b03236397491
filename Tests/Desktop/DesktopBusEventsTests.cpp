// The bus source against libatspi's own event delivery, on the session's accessibility
// bus: every event the library hands a listener is the listener's to free, with the
// references it holds.

#include <atspi/atspi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <vector>

#include "LinuxAccessibility/Bus/LibAtspiSource.hpp"

// How the library hands an event to its listeners (exported, not in its headers).
extern "C" void _atspi_send_event(::AtspiEvent* event);

namespace wayrune {
namespace {

void noteReleased(gpointer released, GObject*) {
    *static_cast<bool*>(released) = true;
}

// Runs the bus's events until `done` holds or `seconds` have passed.
bool pumpUntil(LibAtspiSource& source, double seconds, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        source.dispatchPending();
        if (done())
            return true;
        usleep(10'000);
    }
    return done();
}

TEST(DesktopBusEvents, NothingAnEventHeldOutlivesTheSource) {
    // An object of an application on the bus, as the library makes them.
    auto* application = ATSPI_APPLICATION(g_object_new(ATSPI_TYPE_APPLICATION, nullptr));
    application->bus_name = g_strdup(":1.4242");
    auto* object = ATSPI_ACCESSIBLE(g_object_new(ATSPI_TYPE_ACCESSIBLE, nullptr));
    ATSPI_OBJECT(object)->app = application;
    ATSPI_OBJECT(object)->path = g_strdup("/org/a11y/atspi/accessible/1");
    bool released = false;
    g_object_weak_ref(G_OBJECT(object), &noteReleased, &released);
    std::vector<std::string> seen;
    {
        LibAtspiSource source;
        ASSERT_TRUE(source.isAvailable());
        application->bus = dbus_connection_ref(atspi_get_a11y_bus());
        source.setEventHandler([&](const AtspiEvent& event) { seen.push_back(event.type); });
        ASSERT_TRUE(source.listen());

        ::AtspiEvent event{};
        event.type = const_cast<gchar*>("object:state-changed:focused");
        event.source = object;
        event.detail1 = 1;
        _atspi_send_event(&event);
        g_value_unset(&event.any_data);
    }
    ASSERT_EQ(seen, std::vector<std::string>{"object:state-changed:focused"});
    // Only this test's own reference is left.
    g_object_unref(object);
    EXPECT_TRUE(released);
}

// An application that quits leaves nothing behind: the library has already let go of its
// side of the objects when it tells that the application left the bus.
TEST(DesktopBusEvents, AnApplicationThatLeavesTheBusLeavesNoObjectBehind) {
    LibAtspiSource source;
    ASSERT_TRUE(source.isAvailable());
    source.setEventHandler([](const AtspiEvent&) {});
    ASSERT_TRUE(source.listen());
    const auto before = source.objectCount();  // nothing is known before the first read

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execlp("zenity", "zenity", "--info", "--text=Leaving soon", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Read as a detection pass reads: the application, its windows and what they hold.
    const bool read = pumpUntil(source, 20, [&] {
        for (const auto app : source.applications()) {
            if (source.processOf(app) != pid)
                continue;
            for (const auto window : source.children(app)) {
                source.role(window);
                source.states(window);
                for (const auto child : source.children(window))
                    source.role(child);
            }
            return !source.children(app).empty();
        }
        return false;
    });
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(read) << "zenity's window never showed on the bus";
    EXPECT_GT(source.objectCount(), before);

    // Only the desktop stays known, which told of the departure.
    EXPECT_TRUE(pumpUntil(source, 10, [&] { return source.objectCount() == before + 1; }))
        << source.objectCount() << " objects kept, " << before << " before";
}

}  // namespace
}  // namespace wayrune
