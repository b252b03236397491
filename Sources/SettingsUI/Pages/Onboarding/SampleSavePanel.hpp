#pragma once

#include <functional>
#include <string>

namespace wayrune {

// The four texts of the demonstration Save dialog, in the interface language of the
// moment they are read.
struct SampleSaveDialogTexts {
    std::string title;
    std::string message;
    std::string proposedFileName;
    std::string prompt;

    static SampleSaveDialogTexts current();
    bool operator==(const SampleSaveDialogTexts&) const = default;
};

// Shows the demonstration Save dialog: a real Save dialog of the program's own that never
// writes anything, whatever button closes it.
class SampleSavePanel {
public:
    virtual ~SampleSavePanel() = default;
    // Opens a new dialog with `texts` and returns at once; `onClosed` runs on the main
    // thread when it closes, however it closes.
    virtual void present(const SampleSaveDialogTexts& texts, std::function<void()> onClosed) = 0;
    // Closes the open dialog as its Cancel button would; nothing when none is open.
    virtual void cancel() = 0;
};

}  // namespace wayrune
