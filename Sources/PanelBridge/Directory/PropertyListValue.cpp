#include "PanelBridge/Directory/PropertyListValue.hpp"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>

#include <plist/plist.h>

#include "PanelBridge/Directory/PropertyListPreflight.hpp"

namespace wayrune {

namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Nesting beyond this depth is treated as not a property list: preference files come from
// other applications and must not be able to exhaust the stack. The bytes are checked
// against the same limit before the library parses them (`preflightPropertyList`).
const PropertyListLimits limits{};
const int maxDepth = limits.maxDepth;

std::optional<PropertyListValue> convert(plist_t node, int depth) {
    if (depth > maxDepth)
        return std::nullopt;
    PropertyListValue result;
    switch (plist_get_node_type(node)) {
        case PLIST_STRING: {
            // Read with its stored length: the library's copying getter aborts on a text
            // holding U+0000. Such a text is kept as a value no reader uses.
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            const std::string_view view(text ? text : "", text ? length : 0);
            if (holdsReplacedNul(view)) {
                result.value = PropertyListValue::Other{};
            } else {
                result.value = std::string(view);
            }
            break;
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
            result.value = PropertyListValue::Data(begin, begin + (bytes ? length : 0));
            std::free(bytes);
            break;
        }
        case PLIST_ARRAY: {
            PropertyListValue::Array items;
            const auto size = plist_array_get_size(node);
            for (uint32_t i = 0; i < size; ++i) {
                auto item = convert(plist_array_get_item(node, i), depth + 1);
                if (!item)
                    return std::nullopt;
                items.push_back(std::move(*item));
            }
            result.value = std::move(items);
            break;
        }
        case PLIST_DICT: {
            PropertyListValue::Dictionary entries;
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            while (iter) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, iter, &key, &value);
                if (!key || !value) {
                    std::free(key);
                    break;
                }
                std::string name(key);
                std::free(key);
                // A key that held U+0000 names nothing a reader looks for.
                if (holdsReplacedNul(name))
                    continue;
                auto converted = convert(value, depth + 1);
                if (!converted) {
                    std::free(iter);
                    return std::nullopt;
                }
                entries.emplace_back(std::move(name), std::move(*converted));
            }
            std::free(iter);
            result.value = std::move(entries);
            break;
        }
        default:
            result.value = PropertyListValue::Other{};
            break;
    }
    return result;
}

plist_t build(const PropertyListValue& value) {
    if (const auto* text = value.text())
        return plist_new_string(text->c_str());
    if (const auto* data = value.data()) {
        return plist_new_data(reinterpret_cast<const char*>(data->data()), data->size());
    }
    if (const auto* array = value.array()) {
        plist_t node = plist_new_array();
        for (const auto& item : *array)
            plist_array_append_item(node, build(item));
        return node;
    }
    if (const auto* dictionary = value.dictionary()) {
        plist_t node = plist_new_dict();
        for (const auto& [key, item] : *dictionary)
            plist_dict_set_item(node, key.c_str(), build(item));
        return node;
    }
    return plist_new_bool(0);
}

}  // namespace

const PropertyListValue* PropertyListValue::find(std::string_view key) const {
    const auto* entries = dictionary();
    if (!entries)
        return nullptr;
    for (const auto& [name, item] : *entries) {
        if (name == key)
            return &item;
    }
    return nullptr;
}

std::optional<PropertyListValue> parsePropertyList(std::string_view bytes) {
    static_assert(PropertyListLimits{}.maxBytes <= std::numeric_limits<uint32_t>::max());
    // Checked and prepared before the library sees them: it aborts on U+0000 in a key and
    // recurses once per nesting level while it parses and frees.
    const auto prepared = preflightPropertyList(bytes, limits);
    if (!prepared)
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(prepared->data(), static_cast<uint32_t>(prepared->size()), &root);
    if (!root)
        return std::nullopt;
    const PlistPtr owner(root);
    return convert(root, 0);
}

std::optional<PropertyListValue> readPropertyListFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // Read no further than one byte past the limit: that is enough to refuse the file.
    std::string content;
    char chunk[64 * 1024];
    while (content.size() <= limits.maxBytes && file.read(chunk, sizeof chunk).gcount() > 0) {
        content.append(chunk, static_cast<std::size_t>(file.gcount()));
    }
    if (file.bad())
        return std::nullopt;
    return parsePropertyList(content);
}

bool writePropertyListFile(const std::string& path, const PropertyListValue& value) {
    const PlistPtr root(build(value));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml)
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(xml, length);
    plist_to_xml_free(xml);
    return static_cast<bool>(file);
}

}  // namespace wayrune
