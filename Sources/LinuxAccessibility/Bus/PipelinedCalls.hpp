#pragma once

#include <dbus/dbus.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LinuxAccessibility/Bus/AtspiSource.hpp"

namespace wayrune {

// Method calls to the applications of the accessibility bus, all sent before the first
// reply is awaited. A call made on its own waits for the application to be scheduled,
// answer and wake the caller again, a fraction of a millisecond each time on a busy
// machine; an application given a batch answers it in one go, so a batch costs about one
// such wait however many calls it holds. The calls are the library's own (the same
// interfaces, methods and arguments), only not waited for one by one. Owned by the thread
// that owns the bus; the connections must outlive the batch.
class PipelinedCalls {
public:
    // A call gives up after `timeoutMilliseconds`; once one has, the calls after it are
    // given up unanswered, so a batch to an application that hangs waits one time-out.
    explicit PipelinedCalls(int timeoutMilliseconds);
    ~PipelinedCalls();
    PipelinedCalls(const PipelinedCalls&) = delete;
    PipelinedCalls& operator=(const PipelinedCalls&) = delete;

    // The handle of a queued call, valid until the batch goes.
    using Call = std::size_t;

    // Queues a call of `method` of `interface` on the object `path` of the application
    // `destination`, with up to two arguments (a 32-bit unsigned number, or one or two
    // strings). Returns nothing when the call could not be sent.
    std::optional<Call> add(DBusConnection* bus, const char* destination, const char* path,
                            const char* interface, const char* method);
    std::optional<Call> add(DBusConnection* bus, const char* destination, const char* path,
                            const char* interface, const char* method, std::uint32_t argument);
    std::optional<Call> add(DBusConnection* bus, const char* destination, const char* path,
                            const char* interface, const char* method, const char* first,
                            const char* second);

    // Sends what is queued and waits for every reply (or its time-out).
    void wait();

    // A call's reply once `wait` returned; null when it failed or ran out of time. The
    // batch keeps it.
    DBusMessage* reply(Call call) const;
    // Whether the call ran out of time (or got no reply at all).
    bool ranOut(Call call) const;
    // When the call's reply was taken, no earlier than it arrived: what it says is true
    // of that moment at the latest.
    std::chrono::steady_clock::time_point answeredAt(Call call) const;

    // Readers of the usual reply types; nothing when the reply is missing or of another
    // type.
    static std::optional<std::uint64_t> stateBits(DBusMessage* reply);     // "au", two words
    static std::optional<std::string> stringProperty(DBusMessage* reply);  // "v" of "s"
    static std::optional<std::uint32_t> number(DBusMessage* reply);        // "u"
    static std::optional<AtspiRect> rectangle(DBusMessage* reply);         // "(iiii)"
    // The object references of an "a(so)" reply: bus name and object path.
    static std::optional<std::vector<std::pair<std::string, std::string>>> references(
        DBusMessage* reply);

private:
    struct Pending {
        DBusPendingCall* call = nullptr;
        std::string destination;
        DBusMessage* reply = nullptr;
        bool ranOut = false;
        std::chrono::steady_clock::time_point answeredAt;
    };
    std::optional<Call> send(DBusConnection* bus, DBusMessage* message);

    int timeout;
    std::vector<Pending> calls;
    std::vector<DBusConnection*> connections;  // to flush, each once
};

}  // namespace wayrune
