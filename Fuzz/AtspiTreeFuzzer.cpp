// Accessible trees of any shape, names and claims, as any application may answer over the
// bus, read as detection and capture read them: through the tree (and, for GTK 3, the
// caching source), recognising dialogs and walking children. Nothing may crash, hang or
// give more children than are read per object.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "LinuxAccessibility/Bus/CachingAtspiSource.hpp"
#include "LinuxAccessibility/Vocabulary/AtspiAXTree.hpp"
#include "Support/LinuxAccessibility/FakeAtspiSource.hpp"

namespace {

using namespace wayrune;

// Takes the input byte by byte; zeros once it is used up.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    std::uint8_t next() { return at < size ? data[at++] : 0; }
    bool done() const { return at >= size; }
    std::string text() {
        std::string result;
        for (int length = next() % 24; length > 0; --length)
            result.push_back(static_cast<char>(next()));
        return result;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

constexpr const char* roles[] = {
    "panel",       "push button",  "label",      "text",     "table",         "list",
    "frame",       "file chooser", "dialog",     "filler",   "toggle button", "combo box",
    "scroll pane", "tree table",   "split pane", "tool bar", "entry",         "document web",
};
constexpr const char* stateNames[] = {
    "showing", "visible", "enabled", "sensitive", "focused",
    "checked", "active",  "defunct", "transient", "manages-descendants"};
constexpr std::int32_t claims[] = {std::numeric_limits<std::int32_t>::max(), 100000, 300, 3, -1};

nlohmann::json object(Bytes& bytes, int depth, int& budget) {
    nlohmann::json node{{"role", roles[bytes.next() % std::size(roles)]}};
    nlohmann::json states = nlohmann::json::array();
    const unsigned bits = bytes.next() | (bytes.next() << 8);
    for (std::size_t i = 0; i < std::size(stateNames); ++i) {
        if (bits & (1u << i))
            states.push_back(stateNames[i]);
    }
    node["states"] = states;
    node["name"] = bytes.text();
    if (bytes.next() & 1)
        node["extents"] = {bytes.next(), bytes.next(), bytes.next(), bytes.next()};
    const auto shape = bytes.next();
    if (shape & 0x80)
        node["childCount"] = claims[shape % std::size(claims)];
    // Now and then a wide panel of labels, most objects the input can afford otherwise.
    const int held = shape == 0x7F ? 2000 : depth < 8 ? shape % 6 : 0;
    for (int i = 0; i < held && budget > 0; ++i, --budget) {
        if (held > 100)
            node["children"].push_back({{"role", "label"}, {"states", {"showing"}}});
        else
            node["children"].push_back(object(bytes, depth + 1, budget));
    }
    return node;
}

// Reads every object it reaches, as a pass does.
void walk(AtspiAXTree& tree, AtspiNode root) {
    std::vector<AtspiNode> stack{root};
    for (int visits = 0; !stack.empty() && visits < 1500; ++visits) {
        const auto node = stack.back();
        stack.pop_back();
        tree.attributes(node);
        const auto records = tree.childrenWithAttributes(node);
        if (records.size() > AtspiSource::maxChildren)
            std::abort();
        for (const auto& record : records)
            stack.push_back(record.node);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    const auto toolkit = bytes.next() % 3;
    const bool together = bytes.next() & 1;
    int budget = 400;
    nlohmann::json application{{"role", "application"},
                               {"pid", 4242},
                               {"name", bytes.text()},
                               {"toolkit", toolkit == 0   ? "gtk"
                                           : toolkit == 1 ? "GTK"
                                                          : "Qt"},
                               {"toolkitVersion", toolkit == 0   ? "3.24.38"
                                                  : toolkit == 1 ? "4.8.3"
                                                                 : "6.4.2"}};
    while (!bytes.done() && budget > 0) {
        --budget;
        application["children"].push_back(object(bytes, 0, budget));
    }
    auto fake = std::make_unique<FakeAtspiSource>();
    fake->together = together;
    const auto app = fake->addApplication(application);
    CachingAtspiSource source(std::move(fake));
    AtspiAXTree::Options options;
    options.words = {[](std::string_view t) { return t == "Save"; },
                     [](std::string_view t) { return t == "Open"; },
                     [](std::string_view t) { return t == "Cancel"; }};
    options.isDirectory = [](const std::string&) { return true; };
    options.home = "/home/user";
    AtspiAXTree tree(source, std::move(options));
    for (const auto window : tree.windows(app)) {
        tree.dialogOf(window);
        walk(tree, window);
        source.findDescendant(window, {AccessibleState::focused}, {});
    }
    tree.focusedElement(app);
    return 0;
}
