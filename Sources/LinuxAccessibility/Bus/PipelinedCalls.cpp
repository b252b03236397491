#include "LinuxAccessibility/Bus/PipelinedCalls.hpp"

#include <algorithm>
#include <cstring>

namespace wayrune {

PipelinedCalls::PipelinedCalls(int timeoutMilliseconds) : timeout(timeoutMilliseconds) {}

PipelinedCalls::~PipelinedCalls() {
    for (auto& pending : calls) {
        if (pending.call) {
            dbus_pending_call_cancel(pending.call);
            dbus_pending_call_unref(pending.call);
        }
        if (pending.reply)
            dbus_message_unref(pending.reply);
    }
}

std::optional<PipelinedCalls::Call> PipelinedCalls::send(DBusConnection* bus,
                                                         DBusMessage* message) {
    Pending pending;
    const char* destination = dbus_message_get_destination(message);
    pending.destination = destination ? destination : "";
    const bool sent = dbus_connection_send_with_reply(bus, message, &pending.call, timeout);
    dbus_message_unref(message);
    if (!sent || !pending.call)
        return std::nullopt;
    if (std::find(connections.begin(), connections.end(), bus) == connections.end())
        connections.push_back(bus);
    calls.push_back(std::move(pending));
    return calls.size() - 1;
}

std::optional<PipelinedCalls::Call> PipelinedCalls::add(DBusConnection* bus,
                                                        const char* destination, const char* path,
                                                        const char* interface, const char* method) {
    if (!bus || !path)
        return std::nullopt;
    DBusMessage* message = dbus_message_new_method_call(destination, path, interface, method);
    if (!message)
        return std::nullopt;
    return send(bus, message);
}

std::optional<PipelinedCalls::Call> PipelinedCalls::add(DBusConnection* bus,
                                                        const char* destination, const char* path,
                                                        const char* interface, const char* method,
                                                        std::uint32_t argument) {
    if (!bus || !path)
        return std::nullopt;
    DBusMessage* message = dbus_message_new_method_call(destination, path, interface, method);
    if (!message)
        return std::nullopt;
    const dbus_uint32_t value = argument;
    if (!dbus_message_append_args(message, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID)) {
        dbus_message_unref(message);
        return std::nullopt;
    }
    return send(bus, message);
}

std::optional<PipelinedCalls::Call> PipelinedCalls::add(DBusConnection* bus,
                                                        const char* destination, const char* path,
                                                        const char* interface, const char* method,
                                                        const char* first, const char* second) {
    if (!bus || !path || !first || !second)
        return std::nullopt;
    DBusMessage* message = dbus_message_new_method_call(destination, path, interface, method);
    if (!message)
        return std::nullopt;
    if (!dbus_message_append_args(message, DBUS_TYPE_STRING, &first, DBUS_TYPE_STRING, &second,
                                  DBUS_TYPE_INVALID)) {
        dbus_message_unref(message);
        return std::nullopt;
    }
    return send(bus, message);
}

void PipelinedCalls::wait() {
    // Written out at once: a call waits in the connection's queue until something writes.
    for (auto* bus : connections)
        dbus_connection_flush(bus);
    connections.clear();
    // The applications that let a call run out.
    std::vector<std::string> silent;
    for (auto& pending : calls) {
        if (!pending.call)
            continue;
        // The library waits a whole time-out for each call it is blocked on, however long
        // ago the call was sent: once one ran out, its application did not answer the
        // calls sent with it in time either, and they are given up at once.
        const bool ranOut =
            std::find(silent.begin(), silent.end(), pending.destination) != silent.end();
        if (ranOut) {
            dbus_pending_call_cancel(pending.call);
            dbus_pending_call_unref(pending.call);
            pending.call = nullptr;
            pending.ranOut = true;
            continue;
        }
        dbus_pending_call_block(pending.call);
        pending.answeredAt = std::chrono::steady_clock::now();
        DBusMessage* reply = dbus_pending_call_steal_reply(pending.call);
        dbus_pending_call_unref(pending.call);
        pending.call = nullptr;
        if (!reply) {
            pending.ranOut = true;
            silent.push_back(pending.destination);
            continue;
        }
        if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) {
            const char* name = dbus_message_get_error_name(reply);
            pending.ranOut = name && (std::strcmp(name, DBUS_ERROR_NO_REPLY) == 0 ||
                                      std::strcmp(name, DBUS_ERROR_TIMEOUT) == 0 ||
                                      std::strcmp(name, DBUS_ERROR_TIMED_OUT) == 0);
            if (pending.ranOut)
                silent.push_back(pending.destination);
            dbus_message_unref(reply);
            continue;
        }
        pending.reply = reply;
    }
}

DBusMessage* PipelinedCalls::reply(Call call) const {
    return call < calls.size() ? calls[call].reply : nullptr;
}

bool PipelinedCalls::ranOut(Call call) const {
    return call < calls.size() && calls[call].ranOut;
}

std::chrono::steady_clock::time_point PipelinedCalls::answeredAt(Call call) const {
    return call < calls.size() ? calls[call].answeredAt : std::chrono::steady_clock::time_point{};
}

namespace {

bool hasSignature(DBusMessage* reply, const char* signature) {
    return reply && std::strcmp(dbus_message_get_signature(reply), signature) == 0;
}

}  // namespace

std::optional<std::uint64_t> PipelinedCalls::stateBits(DBusMessage* reply) {
    if (!hasSignature(reply, "au"))
        return std::nullopt;
    DBusMessageIter iter;
    DBusMessageIter array;
    dbus_message_iter_init(reply, &iter);
    dbus_message_iter_recurse(&iter, &array);
    dbus_uint32_t* words = nullptr;
    int count = 0;
    dbus_message_iter_get_fixed_array(&array, &words, &count);
    // Any other length is what the library reads as no states at all.
    if (count != 2 || !words)
        return std::uint64_t{0};
    return (std::uint64_t{words[1]} << 32) | words[0];
}

std::optional<std::string> PipelinedCalls::stringProperty(DBusMessage* reply) {
    if (!hasSignature(reply, "v"))
        return std::nullopt;
    DBusMessageIter iter;
    DBusMessageIter variant;
    dbus_message_iter_init(reply, &iter);
    dbus_message_iter_recurse(&iter, &variant);
    if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_STRING)
        return std::nullopt;
    const char* text = nullptr;
    dbus_message_iter_get_basic(&variant, &text);
    return std::string(text ? text : "");
}

std::optional<std::uint32_t> PipelinedCalls::number(DBusMessage* reply) {
    if (!hasSignature(reply, "u"))
        return std::nullopt;
    dbus_uint32_t value = 0;
    DBusMessageIter iter;
    dbus_message_iter_init(reply, &iter);
    dbus_message_iter_get_basic(&iter, &value);
    return value;
}

std::optional<AtspiRect> PipelinedCalls::rectangle(DBusMessage* reply) {
    if (!hasSignature(reply, "(iiii)"))
        return std::nullopt;
    DBusMessageIter iter;
    DBusMessageIter fields;
    dbus_message_iter_init(reply, &iter);
    dbus_message_iter_recurse(&iter, &fields);
    dbus_int32_t values[4] = {};
    for (auto& value : values) {
        dbus_message_iter_get_basic(&fields, &value);
        dbus_message_iter_next(&fields);
    }
    return AtspiRect{static_cast<double>(values[0]), static_cast<double>(values[1]),
                     static_cast<double>(values[2]), static_cast<double>(values[3])};
}

std::optional<std::vector<std::pair<std::string, std::string>>> PipelinedCalls::references(
    DBusMessage* reply) {
    if (!hasSignature(reply, "a(so)"))
        return std::nullopt;
    std::vector<std::pair<std::string, std::string>> result;
    DBusMessageIter iter;
    DBusMessageIter array;
    dbus_message_iter_init(reply, &iter);
    dbus_message_iter_recurse(&iter, &array);
    while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT) {
        DBusMessageIter fields;
        dbus_message_iter_recurse(&array, &fields);
        const char* name = nullptr;
        const char* path = nullptr;
        dbus_message_iter_get_basic(&fields, &name);
        dbus_message_iter_next(&fields);
        dbus_message_iter_get_basic(&fields, &path);
        result.emplace_back(name ? name : "", path ? path : "");
        dbus_message_iter_next(&array);
    }
    return result;
}

}  // namespace wayrune
