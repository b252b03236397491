#include "ContextProviders/IM/IMHeaderLocator.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ContextProviders/IM/ContactTextFilter.hpp"
#include "ContextProviders/IM/IMTitleCleaner.hpp"
#include "ContextProviders/Support/TextCleaning.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

const RoleSet IMHeaderLocator::textRoles{"AXStaticText", "AXHeading"};
const RoleSet IMHeaderLocator::prunedRoles{"AXWebArea", "AXSheet", "AXTable", "AXOutline",
                                           "AXList",    "AXMenu",  "AXGrid",  "AXTextArea"};

namespace {

struct Candidate {
    Conversation chat;
    CaptureRect frame;
    bool isHeading = false;
};

bool isBeside(const CaptureRect& count, const CaptureRect& name) {
    const double dx = count.minX() - name.maxX();
    return dx >= -4 && dx <= 28 && std::abs(count.midY() - name.midY()) < 0.5 * name.height;
}

bool isBelow(const CaptureRect& count, const CaptureRect& name) {
    const double dy = count.minY() - name.maxY();
    return std::abs(count.minX() - name.minX()) <= 36 && dy >= -4 && dy <= 30;
}

}  // namespace

std::optional<Conversation> IMHeaderLocator::header(const AXNodePtr& window,
                                                    std::optional<IMFamily> family,
                                                    const CancelToken& cancel) {
    if (!window)
        return std::nullopt;
    const auto windowFrame = window->frame();
    if (!windowFrame || !(windowFrame->width > 0) || !(windowFrame->height > 0)) {
        return std::nullopt;
    }
    const CaptureRect F = *windowFrame;

    std::vector<Candidate> candidates;
    std::vector<double> dividerEdges;
    std::vector<CaptureRect> memberCounts;

    AXTraversal::walk(
        window, 14, 600, prunedRoles,
        [&](const AXNodePtr& node, int depth) {
            if (depth == 0)
                return false;
            const auto role = node->role();
            const auto frame = node->frame();
            if (!role || !frame)
                return false;
            const CaptureRect& R = *frame;
            // The divider between the chat list and the conversation.
            if (*role == "AXSplitter" && R.height > 0.5 * F.height && R.width <= 12 &&
                R.minX() >= F.minX() + 150 && R.minX() < F.minX() + 0.6 * F.width) {
                dividerEdges.push_back(R.maxX());
            }
            if (textRoles.count(*role) == 0)
                return false;
            const double top = R.minY() - F.minY();
            const double left = R.minX() - F.minX();
            if (!(top >= 0 && top <= 110) || !(R.width > 0 && R.height > 0) ||
                !(left >= 0 && left < 0.85 * F.width)) {
                return false;
            }
            auto text = node->value();
            if (!text)
                text = node->title();
            if (!text)
                text = node->description();
            if (!text)
                return false;
            const bool isHeading = *role == "AXHeading";
            if (family == IMFamily::telegram && IMTitleCleaner::isTelegramSavedMessages(*text)) {
                const std::string name = unicode::trimWhiteSpace(
                    TextCleaning::strippingUnreadBadges(PathUtilities::normalizeLabel(*text)));
                candidates.push_back({{name, false}, R, isHeading});
                return false;
            }
            if (auto chat = ContactTextFilter::conversation(*text)) {
                candidates.push_back({std::move(*chat), R, isHeading});
                return false;
            }
            if (ContactTextFilter::readsAsMemberCount(PathUtilities::normalizeLabel(*text)))
                memberCounts.push_back(R);
            return false;
        },
        cancel);

    const double boundary = dividerEdges.empty()
                                ? F.minX() + std::min(0.22 * F.width, 310.0)
                                : *std::min_element(dividerEdges.begin(), dividerEdges.end());
    std::erase_if(candidates, [&](const Candidate& c) { return c.frame.minX() < boundary; });
    if (candidates.empty())
        return std::nullopt;

    const Candidate* best = &candidates.front();
    for (const Candidate& candidate : candidates) {
        if (&candidate == best)
            continue;
        if (candidate.isHeading != best->isHeading) {
            if (candidate.isHeading)
                best = &candidate;
            continue;
        }
        if (candidate.frame.minY() < best->frame.minY() ||
            (candidate.frame.minY() == best->frame.minY() &&
             candidate.frame.minX() < best->frame.minX())) {
            best = &candidate;
        }
    }
    for (const Candidate& candidate : candidates) {
        if (candidate.isHeading == best->isHeading &&
            std::abs(candidate.frame.minY() - best->frame.minY()) <= 4 &&
            candidate.chat.name != best->chat.name) {
            return std::nullopt;  // two names side by side: no guess
        }
    }
    bool isGroup = best->chat.isGroup;
    for (const CaptureRect& count : memberCounts) {
        if (isBeside(count, best->frame) || isBelow(count, best->frame))
            isGroup = true;
    }
    return Conversation{best->chat.name, isGroup};
}

}  // namespace wayrune
