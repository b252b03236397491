#include "LinuxAccessibility/Toolkits/Gtk4Navigator.hpp"

#include <chrono>
#include <set>
#include <vector>

#include "LinuxAccessibility/Toolkits/Gtk4Toolkit.hpp"

namespace wayrune::Gtk4Navigator {

namespace {

// How long GTK 4 may take to show typed keys, and to complete the typed folder inline
// (it lists the folder first); how often the text is read meanwhile.
constexpr double typingDeadline = 1.5;
constexpr double completionWait = 0.2;
constexpr double readInterval = 0.02;

// Counts the waits and the real time both: a busy application can make each read slower
// than the wait between them.
class Deadline {
public:
    explicit Deadline(double seconds)
        : seconds(seconds),
          until(std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                    std::chrono::duration<double>(seconds))) {}
    bool passed() const { return waited >= seconds || std::chrono::steady_clock::now() >= until; }
    void wait(const Gtk4Keyboard& keyboard) {
        keyboard.wait(readInterval);
        waited += readInterval;
    }

private:
    double seconds;
    std::chrono::steady_clock::time_point until;
    double waited = 0;
};

// Reads the entry until `done` holds for its text or the deadline passes; its last text.
template <class Done>
std::optional<AtspiText> readUntil(AtspiSource& source, AtspiNode entry,
                                   const Gtk4Keyboard& keyboard, double seconds, Done done) {
    auto text = source.text(entry);
    for (Deadline deadline(seconds); !(text && done(*text)) && !deadline.passed();) {
        deadline.wait(keyboard);
        text = source.text(entry);
    }
    return text;
}

bool startsWith(const AtspiText& text, const std::string& typed) {
    return text.text.starts_with(typed);
}

// `text` cut between characters into pieces of at most `limit` different characters
// beyond ASCII each (UTF-8: a character's bytes after its first are 10xxxxxx).
std::vector<std::string> piecesOf(const std::string& text, std::size_t limit) {
    std::vector<std::string> pieces(1);
    std::set<std::string> beyondASCII;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        std::string character = text.substr(at, end - at);
        if (limit > 0 && static_cast<unsigned char>(character.front()) >= 0x80 &&
            !beyondASCII.contains(character)) {
            if (beyondASCII.size() == limit) {
                pieces.emplace_back();
                beyondASCII.clear();
            }
            beyondASCII.insert(character);
        }
        pieces.back() += character;
        at = end;
    }
    return pieces;
}

// Types `typed` over the entry's whole text, piece by piece, each once the entry shows
// the ones before; the entry's text then, which starts with `typed` unless a key was lost.
std::optional<AtspiText> typeOver(AtspiSource& source, AtspiNode entry, const std::string& typed,
                                  const Gtk4Keyboard& keyboard) {
    if (!keyboard.selectAll())
        return std::nullopt;
    std::string sent;
    std::optional<AtspiText> text;
    for (const auto& piece : piecesOf(typed, keyboard.distinctCharactersInFlight)) {
        if (!keyboard.type(piece))
            return std::nullopt;
        sent += piece;
        text = readUntil(source, entry, keyboard, typingDeadline,
                         [&](const AtspiText& t) { return startsWith(t, sent); });
        if (!text || !startsWith(*text, sent))
            return text;
    }
    return text;
}

// Types `typed` over the entry's whole text and presses Return once the entry holds
// exactly that.
bool typeAndConfirm(AtspiSource& source, AtspiNode entry, const std::string& typed,
                    const Gtk4Keyboard& keyboard) {
    auto text = typeOver(source, entry, typed, keyboard);
    if (!text || !startsWith(*text, typed))
        return false;
    // The inline completion comes once GTK has listed the folder.
    keyboard.wait(completionWait);
    text = source.text(entry);
    if (!text || !startsWith(*text, typed))
        return false;
    if (text->text != typed) {
        const bool completion = text->selectionEnd > text->selectionStart;
        if (!completion || !keyboard.deleteBackward())
            return false;
        text = readUntil(source, entry, keyboard, typingDeadline,
                         [&](const AtspiText& t) { return t.text == typed; });
        if (!text || text->text != typed)
            return false;
    }
    return keyboard.confirm();
}

// The location entry Control+L shows in an Open dialog: the shown editable text that
// has the focus.
AtspiNode locationEntry(AtspiSource& source, AtspiNode window, const Gtk4Keyboard& keyboard) {
    AtspiNode entry = 0;
    for (Deadline deadline(typingDeadline); !entry && !deadline.passed();) {
        entry = Gtk4Toolkit::findShown(source, window,
                                       {AccessibleState::editable, AccessibleState::focused});
        if (!entry)
            deadline.wait(keyboard);
    }
    return entry;
}

}  // namespace

bool canNavigate(const RecognisedDialog& dialog) {
    return dialog.toolkit == DialogToolkit::gtk4 && (!dialog.save || dialog.nameField != 0);
}

bool navigate(AtspiSource& source, const RecognisedDialog& dialog, const std::string& folder,
              const Gtk4Keyboard& keyboard) {
    if (!canNavigate(dialog) || !keyboard.isComplete() || !folder.starts_with('/'))
        return false;
    if (dialog.save) {
        source.grabFocus(dialog.nameField);
        return typeAndConfirm(source, dialog.nameField, folder == "/" ? folder : folder + "/",
                              keyboard);
    }
    if (!keyboard.showLocation())
        return false;
    const auto entry = locationEntry(source, dialog.window, keyboard);
    return entry && typeAndConfirm(source, entry, folder, keyboard);
}

}  // namespace wayrune::Gtk4Navigator
