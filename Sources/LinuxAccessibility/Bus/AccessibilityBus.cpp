#include "LinuxAccessibility/Bus/AccessibilityBus.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace wayrune::AccessibilityBus {

namespace {

constexpr int deadlineMilliseconds = 500;

GDBusConnection* sessionBus() {
    if (!hasSessionBus())
        return nullptr;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (error)
        g_error_free(error);
    return bus;
}

GVariant* call(const char* interface, const char* method, GVariant* parameters,
               const GVariantType* reply) {
    GDBusConnection* bus = sessionBus();
    if (!bus) {
        if (parameters)
            g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    GError* error = nullptr;
    GVariant* result = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", interface, method, parameters, reply,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, deadlineMilliseconds, nullptr, &error);
    if (error)
        g_error_free(error);
    g_object_unref(bus);
    return result;
}

}  // namespace

bool hasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    // The per-user bus of systemd sessions, found without an address in the environment.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

bool isReachable() {
    GVariant* reply = call("org.a11y.Bus", "GetAddress", nullptr, G_VARIANT_TYPE("(s)"));
    if (!reply)
        return false;
    const gchar* address = nullptr;
    g_variant_get(reply, "(&s)", &address);
    const bool known = address && *address;
    g_variant_unref(reply);
    return known;
}

std::optional<bool> isEnabled() {
    GVariant* reply =
        call("org.freedesktop.DBus.Properties", "Get",
             g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"), G_VARIANT_TYPE("(v)"));
    if (!reply)
        return std::nullopt;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    std::optional<bool> result;
    if (value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
        result = g_variant_get_boolean(value) != FALSE;
    if (value)
        g_variant_unref(value);
    g_variant_unref(reply);
    return result;
}

bool enable() {
    GVariant* reply =
        call("org.freedesktop.DBus.Properties", "Set",
             g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(TRUE)),
             nullptr);
    if (!reply)
        return false;
    g_variant_unref(reply);
    return true;
}

}  // namespace wayrune::AccessibilityBus
