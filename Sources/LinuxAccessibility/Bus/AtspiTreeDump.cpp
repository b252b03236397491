#include "LinuxAccessibility/Bus/AtspiTreeDump.hpp"

#include <unordered_map>

#include "LinuxAccessibility/Vocabulary/AXVocabulary.hpp"

namespace wayrune::AtspiTreeDump {

namespace {

class Dumper {
public:
    Dumper(AtspiSource& source, std::int32_t maxNodes, std::int32_t maxItems)
        : source(source), budget(maxNodes), maxItems(maxItems) {}

    nlohmann::json object(AtspiNode node, int depth) {
        nlohmann::json out;
        --budget;
        out["ref"] = refOf(node);
        out["role"] = source.role(node);
        if (auto name = source.name(node); !name.empty())
            out["name"] = name;
        if (auto description = source.description(node); !description.empty())
            out["description"] = description;
        out["states"] = source.states(node).names();
        if (const auto rect = source.extents(node))
            out["extents"] = {rect->x, rect->y, rect->width, rect->height};
        if (const auto text = source.text(node)) {
            out["text"] = {{"text", text->text},
                           {"caret", text->caret},
                           {"selection", {text->selectionStart, text->selectionEnd}}};
        }
        if (source.isEditableText(node))
            out["editable"] = true;
        if (auto actions = source.actions(node); !actions.empty())
            out["actions"] = actions;
        nlohmann::json labels = nlohmann::json::array();
        for (const auto label : source.labelledBy(node))
            labels.push_back(refOf(label));
        if (!labels.empty())
            out["labelledBy"] = labels;
        nlohmann::json selected = nlohmann::json::array();
        for (const auto child : source.selectedChildren(node))
            selected.push_back(refOf(child));
        if (!selected.empty())
            out["selected"] = selected;
        if (auto attributes = source.attributes(node); !attributes.empty())
            out["attributes"] = attributes;
        const auto role = out["role"].get<std::string>();
        if (role == "document web") {
            if (auto document = source.documentAttributes(node); !document.empty())
                out["document"] = document;
        }
        auto count = AtspiSource::childrenToRead(source.childCount(node));
        if (AXVocabulary::isCollectionRole(role))
            count = std::min(count, maxItems);
        nlohmann::json children = nlohmann::json::array();
        for (std::int32_t i = 0; i < count && budget > 0 && depth < 40; ++i) {
            if (const auto child = source.childAt(node, i))
                children.push_back(object(child, depth + 1));
        }
        if (!children.empty())
            out["children"] = std::move(children);
        return out;
    }

private:
    std::int64_t refOf(AtspiNode node) {
        const auto [at, inserted] = refs.emplace(node, static_cast<std::int64_t>(refs.size() + 1));
        return at->second;
    }

    AtspiSource& source;
    std::int32_t budget;
    std::int32_t maxItems;
    std::unordered_map<AtspiNode, std::int64_t> refs;
};

}  // namespace

nlohmann::json dump(AtspiSource& source, AtspiNode node, std::int32_t maxNodes,
                    std::int32_t maxItems) {
    Dumper dumper(source, maxNodes, maxItems);
    return dumper.object(node, 0);
}

nlohmann::json dumpApplication(AtspiSource& source, std::int32_t pid) {
    for (const auto app : source.applications()) {
        if (source.processOf(app) != pid)
            continue;
        auto out = dump(source, app);
        out["pid"] = pid;
        out["toolkit"] = source.toolkitName(app);
        if (auto version = source.toolkitVersion(app); !version.empty())
            out["toolkitVersion"] = version;
        return out;
    }
    return nullptr;
}

}  // namespace wayrune::AtspiTreeDump
