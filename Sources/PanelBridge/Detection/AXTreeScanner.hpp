#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "PanelBridge/Driver/AXNodeAttributes.hpp"
#include "PanelBridge/Driver/AXNodeRef.hpp"
#include "PanelBridge/Driver/AXTreeReading.hpp"
#include "WayruneCore/Hashing.hpp"

namespace wayrune {

// One recorded control of a scanned window.
struct ScannedElement {
    AXNodeRef node;
    AXNodeAttributes attributes;
    std::int64_t depth = 0;       // 0 for the root
    std::int64_t sheetDepth = 0;  // sheets on the path below the root, this node included
    std::string path;             // "AXWindow/AXSheet[2]/AXSplitGroup[0]/AXButton[5]"

    bool operator==(const ScannedElement&) const = default;
};

// A sampled file collection (list, table, outline, browser, grid).
struct CollectionSample {
    std::string role;
    std::string description;
    std::string identifier;
    std::optional<AXRect> frame;
    std::vector<std::string> itemURLs;       // file URLs of sampled items
    std::vector<std::string> directoryURLs;  // the folder selected in a browser's parent column
    std::int64_t selectedCount = 0;
    std::int64_t sheetDepth = 0;

    // Whether the description and identifier name a sidebar in one of several languages.
    bool looksLikeSidebar() const;

    bool operator==(const CollectionSample&) const = default;
};

struct AXScanResult {
    AXNodeRef root;
    AXNodeAttributes rootAttributes;
    std::vector<ScannedElement> buttons;
    std::vector<ScannedElement> textFields;
    std::vector<ScannedElement> staticTexts;
    std::vector<ScannedElement> popUpButtons;
    std::vector<CollectionSample> collections;
    // The root's document and URL, then the documents of sheets that are its direct
    // children; unfiltered.
    std::vector<std::string> documentURLs;
    std::int64_t nodesVisited = 0;
    std::int64_t prunedSubtrees = 0;
    std::map<std::string, std::int64_t> prunedRoles;
    bool truncated = false;
    double elapsed = 0;  // seconds
};

// Walks one window's Accessibility subtree, read only and within fixed limits, and
// gathers what recognising and driving a file dialog needs. Stateless beyond its limits.
struct AXTreeScanner {
    struct Limits {
        std::int64_t maxDepth = 28;
        std::int64_t maxNodes = 900;
        std::int64_t collectionPeekNodes = 48;
        std::int64_t collectionPeekURLs = 8;
        std::int64_t collectionItemDepth = 5;
        std::int64_t maxStaticTexts = 40;
        bool operator==(const Limits&) const = default;
    };

    // Roles that are counted and not entered.
    static constexpr std::array<std::string_view, 5> prunedRoles{
        "AXWebArea", "AXMenuBar", "AXMenuBarItem", "AXMenu", "AXTabGroup"};
    // Roles sampled as file collections instead of being walked.
    static constexpr std::array<std::string_view, 5> collectionRoles{
        "AXOutline", "AXTable", "AXBrowser", "AXList", "AXGrid"};

    Limits limits;

    // Never fails: what cannot be read arrives from the reader as empty values. Root
    // attributes given by the caller are not read again.
    AXScanResult scan(const AXNodeRef& root, AXTreeReading& reader,
                      std::optional<AXNodeAttributes> attributes = std::nullopt) const;

    // The node's "AXChildren", then those of its "AXSheets" not already among them.
    static std::vector<AXNodeRef> childrenAndSheets(const AXNodeRef& node, AXTreeReading& reader);
};

}  // namespace wayrune

template <>
struct std::hash<wayrune::ScannedElement> {
    std::size_t operator()(const wayrune::ScannedElement& e) const noexcept {
        return wayrune::hashFields(e.node, e.attributes, e.depth, e.sheetDepth, e.path);
    }
};

template <>
struct std::hash<wayrune::CollectionSample> {
    std::size_t operator()(const wayrune::CollectionSample& c) const noexcept {
        return wayrune::hashFields(c.role, c.description, c.identifier, c.frame, c.itemURLs,
                                   c.directoryURLs, c.selectedCount, c.sheetDepth);
    }
};

template <>
struct std::hash<wayrune::AXTreeScanner::Limits> {
    std::size_t operator()(const wayrune::AXTreeScanner::Limits& l) const noexcept {
        return wayrune::hashFields(l.maxDepth, l.maxNodes, l.collectionPeekNodes,
                                   l.collectionPeekURLs, l.collectionItemDepth, l.maxStaticTexts);
    }
};
