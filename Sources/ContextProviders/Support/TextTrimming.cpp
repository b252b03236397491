#include "ContextProviders/Support/TextTrimming.hpp"

#include <unicode/uchar.h>

#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

bool isSpaceOrTab(char32_t scalar) {
    return scalar == U'\t' || u_charType(static_cast<UChar32>(scalar)) == U_SPACE_SEPARATOR;
}

}  // namespace

std::string trimSpacesAndTabs(std::string_view text) {
    const std::u32string scalars = unicode::toUTF32(text);
    std::size_t begin = 0;
    std::size_t end = scalars.size();
    while (begin < end && isSpaceOrTab(scalars[begin]))
        ++begin;
    while (end > begin && isSpaceOrTab(scalars[end - 1]))
        --end;
    return unicode::fromUTF32(std::u32string_view(scalars).substr(begin, end - begin));
}

}  // namespace wayrune
