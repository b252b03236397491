#include "ContextProviders/Browser/ChromiumEvents.hpp"

#include "WayruneCore/WayruneError.hpp"

namespace wayrune {

ChromiumEvents::Send ChromiumEvents::defaultSender() {
    return [](std::int32_t, const AppleEventDescriptor&, double) -> AppleEventDescriptor {
        throw WayruneError::unsupported("Apple events are not available on this system");
    };
}

ChromiumEvents::ChromiumEvents(Send send, std::shared_ptr<const MonotonicClock> clock)
    : send_(send ? std::move(send) : defaultSender()),
      clock_(clock ? std::move(clock) : std::make_shared<SystemMonotonicClock>()) {}

bool ChromiumEvents::hasStableID(const AppleEventDescriptor& descriptor) {
    if (descriptor.type != fourCharCode("obj "))
        return false;
    const AppleEventDescriptor* form = descriptor.field(fourCharCode("form"));
    return form && form->type == fourCharCode("enum") && form->codeValue() == fourCharCode("ID  ");
}

AppleEventDescriptor ChromiumEvents::frontWindowSpecifier() {
    return AppleEventDescriptor::objectSpecifier(
        fourCharCode("cwin"), AppleEventDescriptor::enumeration(fourCharCode("indx")),
        AppleEventDescriptor::int32(1), AppleEventDescriptor::null());
}

AppleEventDescriptor ChromiumEvents::propertySpecifier(FourCharCode property,
                                                       const AppleEventDescriptor& container) {
    return AppleEventDescriptor::objectSpecifier(
        fourCharCode("prop"), AppleEventDescriptor::enumeration(fourCharCode("prop")),
        AppleEventDescriptor::typeCode(property), container);
}

std::optional<BrowserScripts::Output> ChromiumEvents::read(std::int32_t pid, double timeout,
                                                           const CancelToken& token) const {
    const double deadline = clock_->uptime() + timeout;
    // The first three sends (window, mode, tab) decide whether the channel can be used at
    // all; a failure after them means the browser answered part of the question.
    constexpr int decidingSends = 3;
    int sends = 0;
    const auto send = [&](const AppleEventDescriptor& directObject) {
        const double remaining = deadline - clock_->uptime();
        if (!(remaining > 0) || token.isCancelled())
            throw FailureError(Failure::expired);
        ++sends;
        return send_(pid, directObject, remaining);
    };
    const auto text = [](const AppleEventDescriptor& reply) {
        return reply.stringValue().value_or("");
    };
    try {
        const AppleEventDescriptor frontWindow = frontWindowSpecifier();
        const AppleEventDescriptor window = send(frontWindow);
        if (!hasStableID(window))
            return std::nullopt;
        const std::string mode = text(send(propertySpecifier(fourCharCode("mode"), window)));
        if (mode != "normal")
            return BrowserScripts::PrivateWindow{mode, ""};
        const AppleEventDescriptor tab = send(propertySpecifier(fourCharCode("acTa"), window));
        if (!hasStableID(tab))
            return std::nullopt;
        const std::string url = text(send(propertySpecifier(fourCharCode("URL "), tab)));
        const std::string title = text(send(propertySpecifier(fourCharCode("pnam"), tab)));
        if (send(frontWindow) != window)
            return BrowserScripts::Unrecognized{};
        if (send(propertySpecifier(fourCharCode("acTa"), window)) != tab) {
            return BrowserScripts::Unrecognized{};
        }
        return BrowserScripts::Ok{"normal", "", url, title};
    } catch (const FailureError& failure) {
        if (failure.failure == Failure::expired || sends > decidingSends)
            return BrowserScripts::Unrecognized{};
        return std::nullopt;
    } catch (...) {
        if (sends > decidingSends)
            return BrowserScripts::Unrecognized{};
        return std::nullopt;
    }
}

}  // namespace wayrune
