#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "ContextProviders/Support/AXNode.hpp"
#include "ContextProviders/Support/AXTraversal.hpp"

namespace wayrune {

// Finds the text of a browser window's address field through Accessibility, for browsers
// that cannot be asked with a script: first a text field whose labels say it is the
// address field (in many interface languages), then a URL-like value in a toolbar's text
// fields. A file name such as "report.pdf" is never taken for a web host.
struct AddressBarLocator {
    static inline const RoleSet fieldRoles{"AXTextField", "AXComboBox", "AXSearchField"};
    static const std::array<std::string_view, 20> keywords;
    static const std::set<std::string, std::less<>> nonTLDFileExtensions;
    static const std::set<std::string, std::less<>> bareFilenameExtensions;

    // The address as shown in the field (trimmed, not canonicalised), or nothing. The
    // walks end early when `cancel` is cancelled.
    static std::optional<std::string> url(const AXNodePtr& window, const CancelToken& cancel = {});

    // The address of the web document the window shows, as the document states it; nothing
    // when it shows none. Hidden documents (Chromium's preloaded new tab) are not among the
    // children the platform lists.
    static std::optional<std::string> documentURL(const AXNodePtr& window,
                                                  const CancelToken& cancel = {});
    // The address `shown` in the field, or the shown document's own where the field gives
    // a display form of it without the scheme (Chromium's omnibox): the same host, so the
    // field does not hold something else the user typed.
    static std::string fullAddress(const std::string& shown, const AXNodePtr& window,
                                   const CancelToken& cancel = {});

    // True for an element that takes typed text (its role is in `fieldRoles`).
    static bool isField(const AXNode& node) {
        return AXTraversal::contains(fieldRoles, node.role());
    }

    // True when `text` should be taken for a file name rather than a web address. With
    // `strictOnly`, only endings that are never top-level domains count.
    static bool looksLikeSchemelessFilename(std::string_view text, bool strictOnly);
};

}  // namespace wayrune
