#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContextProviders/Browser/ChromiumEvents.hpp"

namespace wayrune {

// A Chromium-family browser answering "get data" events: its front window, the window's
// mode and active tab, and the tab's address and title. A test changes the fields (or
// switches window or tab from `beforeSend`) to play what the browser would show, and
// makes a given send fail.
class FakeChromiumBrowser {
public:
    enum class Fault { noDirectObject, sendError };

    static AppleEventDescriptor reference(const char* objectClass, std::int32_t id) {
        return AppleEventDescriptor::objectSpecifier(
            fourCharCode(objectClass), AppleEventDescriptor::enumeration(fourCharCode("ID  ")),
            AppleEventDescriptor::int32(id), AppleEventDescriptor::null());
    }

    AppleEventDescriptor window = reference("cwin", 7);
    AppleEventDescriptor tab = reference("CrTb", 11);
    std::optional<std::string> mode = "normal";
    std::optional<std::string> url = "https://docs.example.com/a";
    std::optional<std::string> title = "Docs";

    // Runs before send number `index` (0 for the first) is answered.
    std::function<void(int index)> beforeSend;
    std::map<int, Fault> faults;

    // The property asked for by each send ("cwin" for the front window) and its time-out.
    std::vector<std::string> asked;
    std::vector<double> timeouts;

    ChromiumEvents::Send sender() {
        return [this](std::int32_t, const AppleEventDescriptor& directObject, double timeout) {
            return answer(directObject, timeout);
        };
    }

private:
    AppleEventDescriptor answer(const AppleEventDescriptor& directObject, double timeout) {
        std::lock_guard lock(mutex_);
        const int index = static_cast<int>(asked.size());
        if (beforeSend)
            beforeSend(index);
        const AppleEventDescriptor* want = directObject.field(fourCharCode("want"));
        const AppleEventDescriptor* seld = directObject.field(fourCharCode("seld"));
        std::string property = "cwin";
        if (want && want->codeValue() == fourCharCode("prop") && seld && seld->codeValue()) {
            const FourCharCode code = *seld->codeValue();
            property = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                        static_cast<char>(code >> 8), static_cast<char>(code)};
        }
        asked.push_back(property);
        timeouts.push_back(timeout);
        if (const auto fault = faults.find(index); fault != faults.end()) {
            if (fault->second == Fault::noDirectObject) {
                throw ChromiumEvents::FailureError(ChromiumEvents::Failure::unsupported);
            }
            throw std::runtime_error("the browser did not answer in time");
        }
        const auto textOrNull = [](const std::optional<std::string>& text) {
            return text ? AppleEventDescriptor::text(*text) : AppleEventDescriptor::null();
        };
        if (property == "cwin")
            return window;
        if (property == "mode")
            return textOrNull(mode);
        if (property == "acTa")
            return tab;
        if (property == "URL ")
            return textOrNull(url);
        if (property == "pnam")
            return textOrNull(title);
        return AppleEventDescriptor::null();
    }

    std::recursive_mutex mutex_;
};

}  // namespace wayrune
