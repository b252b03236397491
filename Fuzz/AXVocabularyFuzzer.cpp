// Label cleaning on any bytes: the result is never longer than the cap, stays well-formed
// where the name was, and is either the (cut) name itself or the plain half of a doubled
// mnemonic label.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "LinuxAccessibility/Vocabulary/AXVocabulary.hpp"
#include "WayruneCore/Unicode.hpp"

namespace {

using namespace wayrune;

std::string withoutMnemonics(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '_') {
            plain.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == '_') {
            plain.push_back('_');
            ++i;
        }
    }
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const auto cleaned = AXVocabulary::cleanLabel(name);
    if (cleaned.size() > AXVocabulary::maxLabelLength)
        std::abort();
    if (unicode::isValidUTF8(name) && !unicode::isValidUTF8(cleaned))
        std::abort();
    // What is cleaned: the name, cut before the character the cap falls in.
    auto label = name.substr(0, AXVocabulary::maxLabelLength);
    if (label.size() < name.size()) {
        while (!label.empty() && (static_cast<unsigned char>(name[label.size()]) & 0xC0) == 0x80)
            label.remove_suffix(1);
    }
    if (cleaned == label)
        return 0;
    // Else a doubled label: "<first> <cleaned>", `cleaned` the plain form of `first`.
    if (label.size() < cleaned.size() + 2)
        std::abort();
    const auto split = label.size() - cleaned.size() - 1;
    const auto first = label.substr(0, split);
    if (label[split] != ' ' || label.substr(split + 1) != cleaned ||
        first.find('_') == std::string_view::npos || withoutMnemonics(first) != cleaned) {
        std::abort();
    }
    return 0;
}
