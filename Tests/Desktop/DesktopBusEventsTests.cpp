// The bus source against libatspi's own event delivery, on the session's accessibility
// bus: every event the library hands a listener is the listener's to free, with the
// references it holds.

#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include <vector>

#include "LinuxAccessibility/Bus/LibAtspiSource.hpp"

// How the library hands an event to its listeners (exported, not in its headers).
extern "C" void _atspi_send_event(::AtspiEvent* event);

namespace wayrune {
namespace {

void noteReleased(gpointer released, GObject*) {
    *static_cast<bool*>(released) = true;
}

TEST(DesktopBusEvents, NothingAnEventHeldOutlivesTheSource) {
    auto* object = ATSPI_ACCESSIBLE(g_object_new(ATSPI_TYPE_ACCESSIBLE, nullptr));
    bool released = false;
    g_object_weak_ref(G_OBJECT(object), &noteReleased, &released);
    std::vector<std::string> seen;
    {
        LibAtspiSource source;
        ASSERT_TRUE(source.isAvailable());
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

}  // namespace
}  // namespace wayrune
