#include "PanelBridge/Detection/AXTreeScanner.hpp"

#include <algorithm>
#include <chrono>

#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

using Visited = std::unordered_set<AXNodeRef>;

constexpr std::array<std::string_view, 14> sidebarWords{
    "sidebar",      "source list",    "边栏",           "側邊欄",        "侧边栏",
    "seitenleiste", "barre latérale", "barre laterale", "barra lateral", "barra laterale",
    "サイドバー",   "사이드바",       "navigatiekolom", "zijbalk"};

template <std::size_t N>
bool isIn(const std::array<std::string_view, N>& list, std::string_view role) {
    return std::find(list.begin(), list.end(), role) != list.end();
}

bool isListLike(std::string_view role) {
    return role == "AXList" || role == "AXOutline" || role == "AXTable" || role == "AXGrid";
}

std::vector<AXNodeRef> firstN(std::vector<AXNodeRef> nodes, std::int64_t n) {
    if (n < 0)
        n = 0;
    if (nodes.size() > static_cast<std::size_t>(n))
        nodes.resize(static_cast<std::size_t>(n));
    return nodes;
}

std::vector<AXNodeRef> rowsOf(const AXNodeRef& node, AXTreeReading& reader) {
    auto rows = reader.elements(node, "AXVisibleRows");
    if (rows.empty())
        rows = reader.elements(node, "AXRows");
    if (rows.empty())
        rows = reader.elements(node, "AXChildren");
    return rows;
}

class Walk {
public:
    Walk(const AXTreeScanner::Limits& limits, AXTreeReading& reader, AXScanResult& result)
        : limits(limits), reader(reader), result(result) {}

    void node(const AXNodeRef& node, const AXNodeAttributes& attributes, std::int64_t depth,
              std::int64_t sheetDepth, const std::string& path) {
        if (!visited.insert(node).second)
            return;
        if (result.nodesVisited >= limits.maxNodes || depth > limits.maxDepth) {
            result.truncated = true;
            return;
        }
        ++result.nodesVisited;
        const auto& role = attributes.role;
        if (isIn(AXTreeScanner::prunedRoles, role)) {
            ++result.prunedSubtrees;
            ++result.prunedRoles[role];
            return;
        }
        const ScannedElement element{node, attributes, depth, sheetDepth, path};
        if (role == "AXButton") {
            result.buttons.push_back(element);
            return;
        }
        if (role == "AXTextField" || role == "AXComboBox" || role == "AXTextArea") {
            result.textFields.push_back(element);
            if (role != "AXComboBox")
                return;
        } else if (role == "AXStaticText") {
            if (static_cast<std::int64_t>(result.staticTexts.size()) < limits.maxStaticTexts) {
                result.staticTexts.push_back(element);
            }
            return;
        } else if (role == "AXPopUpButton") {
            result.popUpButtons.push_back(element);
            return;
        }
        if (isIn(AXTreeScanner::collectionRoles, role)) {
            sampleCollection(node, attributes, sheetDepth);
            return;
        }
        if (depth == 1 && role == "AXSheet" && attributes.document) {
            result.documentURLs.push_back(*attributes.document);
        }
        const auto children = AXTreeScanner::childrenAndSheets(node, reader);
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (result.nodesVisited >= limits.maxNodes) {
                result.truncated = true;
                return;
            }
            const auto& child = children[i];
            if (visited.contains(child))
                continue;
            const auto childAttributes = reader.attributes(child);
            const auto childSheetDepth = sheetDepth + (childAttributes.role == "AXSheet" ? 1 : 0);
            this->node(child, childAttributes, depth + 1, childSheetDepth,
                       path + "/" + childAttributes.role + "[" + std::to_string(i) + "]");
        }
    }

private:
    void sampleCollection(const AXNodeRef& node, const AXNodeAttributes& attributes,
                          std::int64_t sheetDepth) {
        ++result.prunedSubtrees;
        ++result.prunedRoles[attributes.role];
        CollectionSample sample;
        sample.role = attributes.role;
        sample.description = attributes.description;
        sample.identifier = attributes.identifier;
        sample.frame = attributes.frame;
        sample.sheetDepth = sheetDepth;
        if (sample.looksLikeSidebar()) {
            result.collections.push_back(std::move(sample));
            return;
        }
        if (attributes.role == "AXBrowser") {
            auto columns = reader.elements(node, "AXColumns");
            if (!columns.empty()) {
                peekBrowserColumns(columns, sample);
                result.collections.push_back(std::move(sample));
                return;
            }
        }
        std::int64_t inspected = 0;
        const auto selection = reader.selection(node);
        sample.selectedCount = selection.count;
        if (!selection.items.empty()) {
            extractFileURLs(selection.items, limits.collectionPeekURLs, inspected,
                            limits.collectionPeekNodes, sample.itemURLs);
        }
        const bool tableLike = attributes.role == "AXOutline" || attributes.role == "AXTable";
        const auto rows =
            firstN(tableLike ? rowsOf(node, reader) : reader.elements(node, "AXChildren"),
                   limits.collectionPeekNodes);
        extractFileURLs(rows, limits.collectionPeekURLs, inspected, limits.collectionPeekNodes,
                        sample.itemURLs);
        result.nodesVisited += inspected;
        result.collections.push_back(std::move(sample));
    }

    void peekBrowserColumns(const std::vector<AXNodeRef>& columns, CollectionSample& sample) {
        std::int64_t inspected = 0;
        std::int64_t looked = 0;
        std::vector<AXNodeRef> lists;  // left to right
        for (auto column = columns.rbegin(); column != columns.rend(); ++column) {
            if (looked >= limits.collectionPeekNodes || lists.size() >= 2)
                break;
            ++looked;
            ++inspected;
            auto contents = reader.elements(*column, "AXContents");
            if (contents.empty())
                contents = reader.elements(*column, "AXChildren");
            for (const auto& element : contents) {
                if (isListLike(reader.attributes(element).role)) {
                    lists.insert(lists.begin(), element);
                    break;
                }
            }
        }
        if (lists.empty()) {
            result.nodesVisited += looked;
            return;
        }
        const auto& last = lists.back();
        const auto selection = reader.selection(last);
        sample.selectedCount = selection.count;
        if (!selection.items.empty()) {
            extractFileURLs(selection.items, limits.collectionPeekURLs, inspected,
                            limits.collectionPeekNodes, sample.itemURLs);
        }
        extractFileURLs(firstN(rowsOf(last, reader), limits.collectionPeekNodes),
                        limits.collectionPeekURLs, inspected, limits.collectionPeekNodes,
                        sample.itemURLs);
        if (lists.size() == 2) {
            const auto parentSelection = reader.selection(lists.front());
            if (!parentSelection.items.empty()) {
                extractFileURLs(parentSelection.items, 4, inspected,
                                limits.collectionPeekNodes + 16, sample.directoryURLs);
            }
        }
        result.nodesVisited += inspected;
    }

    void extractFileURLs(const std::vector<AXNodeRef>& starts, std::int64_t limit,
                         std::int64_t& inspected, std::int64_t budget,
                         std::vector<std::string>& target) {
        const auto full = [&] {
            return static_cast<std::int64_t>(target.size()) >= limit || inspected >= budget;
        };
        if (full())
            return;
        struct Item {
            AXNodeRef node;
            std::int64_t depth;
        };
        std::vector<Item> stack;
        const auto pushAll = [&](const std::vector<AXNodeRef>& nodes, std::int64_t depth) {
            const auto taken = firstN(nodes, budget - inspected);
            for (auto it = taken.rbegin(); it != taken.rend(); ++it)
                stack.push_back({*it, depth});
        };
        pushAll(starts, 1);
        while (!stack.empty()) {
            const auto item = stack.back();
            stack.pop_back();
            if (full())
                return;
            if (!visited.insert(item.node).second)
                continue;
            ++inspected;
            const auto attributes = reader.attributes(item.node);
            if (isIn(AXTreeScanner::prunedRoles, attributes.role))
                continue;
            if (attributes.url && attributes.url->starts_with("file:")) {
                if (std::find(target.begin(), target.end(), *attributes.url) == target.end()) {
                    target.push_back(*attributes.url);
                }
                continue;
            }
            if (item.depth < limits.collectionItemDepth) {
                pushAll(reader.elements(item.node, "AXChildren"), item.depth + 1);
            }
        }
    }

    const AXTreeScanner::Limits& limits;
    AXTreeReading& reader;
    AXScanResult& result;
    Visited visited;
};

}  // namespace

bool CollectionSample::looksLikeSidebar() const {
    const auto text = unicode::lowercased(description + " " + identifier);
    return std::any_of(sidebarWords.begin(), sidebarWords.end(),
                       [&](std::string_view word) { return text.find(word) != std::string::npos; });
}

AXScanResult AXTreeScanner::scan(const AXNodeRef& root, AXTreeReading& reader,
                                 std::optional<AXNodeAttributes> attributes) const {
    const auto start = std::chrono::steady_clock::now();
    AXScanResult result;
    result.root = root;
    result.rootAttributes = attributes ? std::move(*attributes) : reader.attributes(root);
    if (result.rootAttributes.document)
        result.documentURLs.push_back(*result.rootAttributes.document);
    if (result.rootAttributes.url)
        result.documentURLs.push_back(*result.rootAttributes.url);
    Walk walk(limits, reader, result);
    const auto rootAttributes = result.rootAttributes;
    walk.node(root, rootAttributes, 0, 0, rootAttributes.role);
    result.elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

std::vector<AXNodeRef> AXTreeScanner::childrenAndSheets(const AXNodeRef& node,
                                                        AXTreeReading& reader) {
    auto list = reader.elements(node, "AXChildren");
    for (const auto& sheet : reader.elements(node, "AXSheets")) {
        if (std::find(list.begin(), list.end(), sheet) == list.end())
            list.push_back(sheet);
    }
    return list;
}

}  // namespace wayrune
