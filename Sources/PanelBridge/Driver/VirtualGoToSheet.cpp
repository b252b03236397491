#include "PanelBridge/Driver/VirtualGoToSheet.hpp"

#include <algorithm>

#include "WayruneCore/Unicode.hpp"

namespace wayrune {

void VirtualGoToSheet::open(AtspiNode window, std::int32_t pid) {
    window_ = window;
    pid_ = pid;
    setText("");
}

void VirtualGoToSheet::close() {
    window_ = 0;
    pid_ = 0;
    setText("");
}

std::int64_t VirtualGoToSheet::length() const {
    return static_cast<std::int64_t>(unicode::utf16Length(text_));
}

void VirtualGoToSheet::setText(std::string text) {
    text_ = unicode::toValidUTF8(text);
    selectionLocation_ = length();
    selectionLength_ = 0;
}

void VirtualGoToSheet::select(std::int64_t location, std::int64_t count) {
    const auto end = length();
    selectionLocation_ = std::clamp<std::int64_t>(location, 0, end);
    selectionLength_ = std::clamp<std::int64_t>(count, 0, end - selectionLocation_);
}

void VirtualGoToSheet::selectAll() {
    select(0, length());
}

void VirtualGoToSheet::insert(const std::string& typed) {
    auto units = unicode::toUTF16(text_);
    const auto inserted = unicode::toUTF16(unicode::toValidUTF8(typed));
    units.replace(static_cast<std::size_t>(selectionLocation_),
                  static_cast<std::size_t>(selectionLength_), inserted);
    text_ = unicode::toUTF8(units);
    selectionLocation_ += static_cast<std::int64_t>(inserted.size());
    selectionLength_ = 0;
}

void VirtualGoToSheet::deleteBackward() {
    auto units = unicode::toUTF16(text_);
    auto from = static_cast<std::size_t>(selectionLocation_);
    auto count = static_cast<std::size_t>(selectionLength_);
    if (count == 0) {
        if (from == 0)
            return;
        // One character back: both halves of a surrogate pair.
        count = 1;
        --from;
        if (from > 0 && units[from] >= 0xDC00 && units[from] <= 0xDFFF &&
            units[from - 1] >= 0xD800 && units[from - 1] <= 0xDBFF) {
            --from;
            ++count;
        }
    }
    units.erase(from, count);
    text_ = unicode::toUTF8(units);
    selectionLocation_ = static_cast<std::int64_t>(from);
    selectionLength_ = 0;
}

AtspiAXAttributes VirtualGoToSheet::attributes(std::uint64_t box) const {
    AtspiAXAttributes record;
    if (!isOpen() || !isVirtual(box))
        return record;
    switch (box) {
        case sheetBox:
            record.role = "AXSheet";
            break;
        case labelBox:
            record.role = "AXStaticText";
            record.value = std::string(labelText);
            break;
        case fieldBox:
            record.role = "AXTextField";
            record.value = text_;
            record.focused = true;
            break;
        default:
            record.role = "AXButton";
            record.title = std::string(goButtonTitle);
            break;
    }
    return record;
}

std::vector<std::uint64_t> VirtualGoToSheet::children(std::uint64_t box) const {
    if (!isOpen() || box != sheetBox)
        return {};
    return {labelBox, fieldBox, goButtonBox};
}

std::uint64_t VirtualGoToSheet::parent(std::uint64_t box) const {
    if (!isOpen() || !isVirtual(box))
        return 0;
    return box == sheetBox ? window_ : sheetBox;
}

}  // namespace wayrune
