#include "PanelBridge/Directory/PropertyListPreflight.hpp"

#include <cstdint>
#include <vector>

namespace wayrune {

namespace {

constexpr std::string_view binaryMagic = "bplist00";
constexpr std::string_view replacedNulUTF8 = "\xEF\xBF\xBF";  // U+FFFF
constexpr char replacedNulASCII = '\xFF';

// ---- XML ------------------------------------------------------------------------------

// Where the markup starting at `at` ends (one past its last byte), or npos when it never
// does. Comments, character data and declarations cannot open a container.
std::size_t skipNonElement(std::string_view xml, std::size_t at) {
    const auto rest = xml.substr(at);
    const auto past = [&](std::string_view close, std::size_t from) {
        const auto end = xml.find(close, at + from);
        return end == std::string_view::npos ? end : end + close.size();
    };
    if (rest.starts_with("<!--"))
        return past("-->", 4);
    if (rest.starts_with("<![CDATA["))
        return past("]]>", 9);
    if (rest.starts_with("<?"))
        return past("?>", 2);
    if (rest.starts_with("<!"))
        return past(">", 2);
    return 0;
}

bool xmlNestingWithin(std::string_view xml, int maxDepth) {
    int depth = 0;
    std::size_t at = xml.find('<');
    while (at != std::string_view::npos) {
        if (const auto end = skipNonElement(xml, at); end != 0) {
            if (end == std::string_view::npos)
                return true;  // unterminated: the parser refuses it
            at = xml.find('<', end);
            continue;
        }
        const bool closing = at + 1 < xml.size() && xml[at + 1] == '/';
        std::size_t nameEnd = at + 1 + (closing ? 1 : 0);
        const std::size_t nameStart = nameEnd;
        while (nameEnd < xml.size() && ((xml[nameEnd] >= 'a' && xml[nameEnd] <= 'z') ||
                                        (xml[nameEnd] >= 'A' && xml[nameEnd] <= 'Z'))) {
            ++nameEnd;
        }
        const auto end = xml.find('>', nameEnd);
        if (end == std::string_view::npos)
            return true;
        const auto name = xml.substr(nameStart, nameEnd - nameStart);
        if (name == "dict" || name == "array") {
            if (closing) {
                --depth;
            } else if (xml[end - 1] != '/' && ++depth > maxDepth) {
                return false;
            }
        }
        at = xml.find('<', end + 1);
    }
    return true;
}

std::optional<std::string> preflightXML(std::string_view bytes, const PropertyListLimits& limits) {
    std::string xml;
    xml.reserve(bytes.size());
    for (const char c : bytes) {
        if (c == '\0') {
            xml += replacedNulUTF8;
        } else {
            xml += c;
        }
    }
    if (!xmlNestingWithin(xml, limits.maxDepth))
        return std::nullopt;
    return xml;
}

// ---- Binary ---------------------------------------------------------------------------

// A binary property list's object table, read without building anything: the trailer,
// the offset of each object and each container's references. Every object the library
// would read is reached from the top object through these references.
class BinaryPropertyList {
public:
    explicit BinaryPropertyList(std::string& bytes) : bytes_(bytes) {}

    bool readTrailer() {
        if (bytes_.size() < binaryMagic.size() + trailerSize)
            return false;
        const std::size_t trailer = bytes_.size() - trailerSize;
        offsetSize_ = byteAt(trailer + 6);
        refSize_ = byteAt(trailer + 7);
        count_ = bigEndian(trailer + 8, 8);
        top_ = bigEndian(trailer + 16, 8);
        tableStart_ = bigEndian(trailer + 24, 8);
        const bool sizesValid =
            offsetSize_ >= 1 && offsetSize_ <= 8 && refSize_ >= 1 && refSize_ <= 8;
        return sizesValid && top_ < count_ && tableStart_ < trailer &&
               count_ <= (trailer - tableStart_) / offsetSize_;
    }

    std::uint64_t top() const { return top_; }
    std::uint64_t count() const { return count_; }

    struct Object {
        std::uint8_t kind = 0;     // the marker's high four bits
        std::uint64_t length = 0;  // items, references or text units
        std::size_t contentStart = 0;
    };

    std::optional<Object> object(std::uint64_t index) const {
        const std::uint64_t offset = bigEndian(tableStart_ + index * offsetSize_, offsetSize_);
        if (offset < binaryMagic.size() || offset >= tableStart_)
            return std::nullopt;
        const std::uint8_t marker = byteAt(offset);
        Object result{static_cast<std::uint8_t>(marker >> 4), marker & 0x0Fu, offset + 1};
        if (result.length == 0x0F && isSized(result.kind)) {
            // The length follows as an integer object of 2^n bytes.
            const std::uint8_t intMarker = byteAt(offset + 1);
            const std::size_t width = std::size_t{1} << (intMarker & 0x0Fu);
            if ((intMarker >> 4) != 0x1 || width > 8 || offset + 2 + width > tableStart_)
                return std::nullopt;
            result.length = bigEndian(offset + 2, width);
            result.contentStart = offset + 2 + width;
        }
        if (!fits(result.contentStart, result.length, unitSize(result)))
            return std::nullopt;
        return result;
    }

    static bool isContainer(const Object& o) {
        return o.kind == 0xA || o.kind == 0xC || o.kind == 0xD;
    }

    std::uint64_t references(const Object& o) const {
        return o.kind == 0xD ? 2 * o.length : o.length;
    }

    std::optional<std::uint64_t> reference(const Object& o, std::uint64_t k) const {
        const auto index = bigEndian(o.contentStart + k * refSize_, refSize_);
        return index < count_ ? std::optional(index) : std::nullopt;
    }

    // Replaces each U+0000 of a text object in place, keeping every length and offset.
    void replaceNuls(const Object& o) {
        if (o.kind == 0x5) {
            for (std::uint64_t i = 0; i < o.length; ++i) {
                if (bytes_[o.contentStart + i] == '\0')
                    bytes_[o.contentStart + i] = replacedNulASCII;
            }
        } else if (o.kind == 0x6) {
            for (std::uint64_t i = 0; i < o.length; ++i) {
                const std::size_t at = o.contentStart + 2 * i;
                if (bytes_[at] == '\0' && bytes_[at + 1] == '\0')
                    bytes_[at] = bytes_[at + 1] = '\xFF';
            }
        }
    }

private:
    static constexpr std::size_t trailerSize = 32;

    static bool isSized(std::uint8_t kind) {
        return kind == 0x4 || kind == 0x5 || kind == 0x6 || kind == 0xA || kind == 0xC ||
               kind == 0xD;
    }

    std::size_t unitSize(const Object& o) const {
        switch (o.kind) {
            case 0x4:
            case 0x5:
                return 1;
            case 0x6:
                return 2;
            case 0xA:
            case 0xC:
                return refSize_;
            case 0xD:
                return 2 * refSize_;
            default:
                return 0;
        }
    }

    bool fits(std::size_t start, std::uint64_t units, std::size_t unit) const {
        return start <= tableStart_ && (unit == 0 || units <= (tableStart_ - start) / unit);
    }

    std::uint8_t byteAt(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }

    std::uint64_t bigEndian(std::size_t at, std::size_t width) const {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = (value << 8) | byteAt(at + i);
        return value;
    }

    std::string& bytes_;
    std::size_t offsetSize_ = 0;
    std::size_t refSize_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t top_ = 0;
    std::uint64_t tableStart_ = 0;
};

// Walks the object graph from the top object depth first, without recursion: refuses a
// cycle, nesting deeper than the limit and a tree that would expand past the value limit;
// replaces the U+0000 of every text reached.
bool binaryWithinLimits(BinaryPropertyList& list, const PropertyListLimits& limits) {
    enum class State : std::uint8_t { unseen, open, done };
    std::vector<State> state(list.count(), State::unseen);
    std::vector<std::uint64_t> values(list.count(), 0);
    struct Frame {
        std::uint64_t index;
        BinaryPropertyList::Object object;
        std::uint64_t next = 0;
        std::uint64_t values = 1;
    };
    std::vector<Frame> stack;

    const auto open = [&](std::uint64_t index) {
        const auto object = list.object(index);
        if (!object)
            return false;
        list.replaceNuls(*object);
        state[index] = State::open;
        stack.push_back({index, *object});
        // As in XML, only open containers count towards the nesting.
        return !BinaryPropertyList::isContainer(*object) ||
               static_cast<int>(stack.size()) <= limits.maxDepth;
    };
    if (!open(list.top()))
        return false;
    while (!stack.empty()) {
        auto& frame = stack.back();
        const bool container = BinaryPropertyList::isContainer(frame.object);
        if (container && frame.next < list.references(frame.object)) {
            const auto child = list.reference(frame.object, frame.next++);
            if (!child || state[*child] == State::open)
                return false;
            if (state[*child] == State::done) {
                frame.values += values[*child];
                if (frame.values > limits.maxValues)
                    return false;
                continue;
            }
            if (!open(*child))
                return false;
            continue;
        }
        const auto finished = frame;
        stack.pop_back();
        state[finished.index] = State::done;
        values[finished.index] = finished.values;
        if (!stack.empty()) {
            stack.back().values += finished.values;
            if (stack.back().values > limits.maxValues)
                return false;
        }
    }
    return true;
}

std::optional<std::string> preflightBinary(std::string_view bytes,
                                           const PropertyListLimits& limits) {
    std::string copy(bytes);
    BinaryPropertyList list(copy);
    if (!list.readTrailer() || !binaryWithinLimits(list, limits))
        return std::nullopt;
    return copy;
}

}  // namespace

bool holdsReplacedNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos ||
           text.find(replacedNulUTF8) != std::string_view::npos ||
           text.find(replacedNulASCII) != std::string_view::npos;
}

std::optional<std::string> preflightPropertyList(std::string_view bytes,
                                                 const PropertyListLimits& limits) {
    if (bytes.empty() || bytes.size() > limits.maxBytes)
        return std::nullopt;
    if (bytes.starts_with(binaryMagic))
        return preflightBinary(bytes, limits);
    return preflightXML(bytes, limits);
}

}  // namespace wayrune
