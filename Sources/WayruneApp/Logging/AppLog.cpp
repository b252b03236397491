#include "WayruneApp/Logging/AppLog.hpp"

#include <syslog.h>

#include <cstdio>
#include <mutex>

#include "WayruneCore/WayruneConstants.hpp"

namespace wayrune::AppLog {

namespace {

std::mutex& logLock() {
    static std::mutex lock;
    return lock;
}

void write(int priority, const std::string& line) {
    const std::scoped_lock guard(logLock());
    static const bool opened = [] {
        ::openlog("wayrune", LOG_PID, LOG_USER);
        return true;
    }();
    static_cast<void>(opened);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    ::syslog(priority, "%s", line.c_str());
}

}  // namespace

void plain(std::string_view message) {
    write(LOG_NOTICE, std::string(message));
}

void debug(std::string_view category, bool verbose, const std::function<std::string()>& line) {
    if (!verbose || !line)
        return;
    std::string text = "[";
    text += WayruneConstants::bundleIdentifier;
    text += ":";
    text += category;
    text += "] ";
    text += line();
    write(LOG_DEBUG, text);
}

}  // namespace wayrune::AppLog
