#include "WayruneCore/Unicode.hpp"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace wayrune::unicode {

namespace {

icu::UnicodeString fromUTF8(std::string_view text) {
    // ICU replaces every ill-formed sequence with U+FFFD.
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toString(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string normalize(std::string_view text, const icu::Normalizer2* (*instance)(UErrorCode&)) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = instance(status);
    if (U_FAILURE(status))
        return toValidUTF8(text);
    const icu::UnicodeString source = fromUTF8(text);
    icu::UnicodeString result = normalizer->normalize(source, status);
    return U_FAILURE(status) ? toString(source) : toString(result);
}

// One character break iterator per thread: building one loads ICU's rules.
icu::BreakIterator* graphemeIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            made.reset();
        return made;
    }();
    return iterator.get();
}

// Calls `visit(start, end)` for each grapheme cluster of `text` (UTF-16 offsets) until it
// returns false. Without a break iterator, each code point is its own cluster.
template <class Visit>
void forEachGrapheme(const icu::UnicodeString& text, Visit visit) {
    icu::BreakIterator* iterator = graphemeIterator();
    if (iterator == nullptr) {
        for (int32_t start = 0; start < text.length();) {
            const int32_t end = text.moveIndex32(start, 1);
            if (!visit(start, end))
                return;
            start = end;
        }
        return;
    }
    iterator->setText(text);
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE;
         start = end, end = iterator->next()) {
        if (!visit(start, end))
            break;
    }
    // Drop the iterator's reference to `text`, which dies with the caller.
    static const icu::UnicodeString nothing;
    iterator->setText(nothing);
}

}  // namespace

bool isValidUTF8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

std::string toValidUTF8(std::string_view text) {
    if (isValidUTF8(text))
        return std::string(text);
    return toString(fromUTF8(text));
}

std::u16string toUTF16(std::string_view text) {
    const icu::UnicodeString converted = fromUTF8(text);
    return std::u16string(converted.getBuffer(), static_cast<std::size_t>(converted.length()));
}

std::string toUTF8(std::u16string_view text) {
    // Unpaired surrogates become U+FFFD.
    const icu::UnicodeString source(false, text.data(), static_cast<int32_t>(text.size()));
    return toString(source);
}

std::u32string toUTF32(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    std::u32string out;
    out.reserve(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT_OR_FFFD(bytes, i, length, c);
        out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

std::string fromUTF32(std::u32string_view scalars) {
    std::string out;
    out.reserve(scalars.size());
    for (const char32_t scalar : scalars) {
        const bool valid = scalar <= 0x10FFFF && (scalar < 0xD800 || scalar > 0xDFFF);
        const UChar32 c = valid ? static_cast<UChar32>(scalar) : 0xFFFD;
        uint8_t buffer[U8_MAX_LENGTH];
        int32_t written = 0;
        U8_APPEND_UNSAFE(buffer, written, c);
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(written));
    }
    return out;
}

std::size_t utf16Length(std::string_view text) {
    return static_cast<std::size_t>(fromUTF8(text).length());
}

std::string nfc(std::string_view text) {
    return normalize(text, &icu::Normalizer2::getNFCInstance);
}
std::string nfd(std::string_view text) {
    return normalize(text, &icu::Normalizer2::getNFDInstance);
}
std::string nfkc(std::string_view text) {
    return normalize(text, &icu::Normalizer2::getNFKCInstance);
}

std::string lowercased(std::string_view text) {
    icu::UnicodeString converted = fromUTF8(text);
    converted.toLower(icu::Locale::getRoot());
    return toString(converted);
}

std::string caseFolded(std::string_view text) {
    icu::UnicodeString converted = fromUTF8(text);
    converted.foldCase(U_FOLD_CASE_DEFAULT);
    return toString(converted);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return compareIgnoringCase(a, b) == 0;
}

int compareIgnoringCase(std::string_view a, std::string_view b) {
    return fromUTF8(a).caseCompare(fromUTF8(b), U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER);
}

bool containsIgnoringCase(std::string_view text, std::string_view needle) {
    if (needle.empty())
        return true;
    return caseFolded(text).find(caseFolded(needle)) != std::string::npos;
}

bool isWhiteSpace(char32_t scalar) {
    return scalar <= 0x10FFFF &&
           u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_WHITE_SPACE);
}

std::string trimWhiteSpace(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !isWhiteSpace(static_cast<char32_t>(c)))
            break;
        begin = next;
    }
    int32_t end = length;
    while (end > begin) {
        int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, begin, previous, c);
        if (c < 0 || !isWhiteSpace(static_cast<char32_t>(c)))
            break;
        end = previous;
    }
    return toValidUTF8(
        text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

std::vector<std::string> splitWhiteSpace(std::string_view text) {
    const icu::UnicodeString source = fromUTF8(text);
    std::vector<std::string> pieces;
    int32_t pieceStart = -1;
    forEachGrapheme(source, [&](int32_t start, int32_t end) {
        if (isWhiteSpace(static_cast<char32_t>(source.char32At(start)))) {
            if (pieceStart >= 0)
                pieces.push_back(toString(source.tempSubStringBetween(pieceStart, start)));
            pieceStart = -1;
        } else if (pieceStart < 0) {
            pieceStart = start;
        }
        (void)end;
        return true;
    });
    if (pieceStart >= 0)
        pieces.push_back(toString(source.tempSubStringBetween(pieceStart)));
    return pieces;
}

std::string collapseWhiteSpace(std::string_view text) {
    std::string out;
    for (const std::string& piece : splitWhiteSpace(text)) {
        if (!out.empty())
            out.push_back(' ');
        out += piece;
    }
    return out;
}

std::size_t graphemeCount(std::string_view text) {
    std::size_t count = 0;
    forEachGrapheme(fromUTF8(text), [&](int32_t, int32_t) {
        ++count;
        return true;
    });
    return count;
}

std::string graphemePrefix(std::string_view text, std::size_t count) {
    const icu::UnicodeString source = fromUTF8(text);
    int32_t cut = 0;
    std::size_t taken = 0;
    forEachGrapheme(source, [&](int32_t, int32_t end) {
        if (taken == count)
            return false;
        ++taken;
        cut = end;
        return true;
    });
    return toString(source.tempSubStringBetween(0, cut));
}

std::string excerpt(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return toValidUTF8(text);
    }
    std::size_t cut = maxBytes;
    // Back to the lead byte of the character the limit falls in.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return toValidUTF8(text.substr(0, cut)) + "…";
}

}  // namespace wayrune::unicode
