#pragma once

#include <functional>
#include <optional>

#include "PanelBridge/Driver/AXNodeRef.hpp"
#include "WayruneCore/Concurrency/Clock.hpp"
#include "WayruneCore/FilenameSnapshot.hpp"
#include "WayruneCore/Uuid.hpp"

namespace wayrune {

class PanelAXDriver;
class PanelNavigationHost;

// Keeps a jump from destroying what the user is doing in a Save dialog: the file name
// and its selection are snapshotted before a jump and written back after it, and the
// user's own typing (never the bridge's synthetic keys) is recognised. Main thread.
class FilenameProtection {
public:
    // Host, driver and clock must outlive this object. `clock` gives the dates the
    // typing guard holds (seconds since 1970).
    FilenameProtection(PanelNavigationHost& host, PanelAXDriver& driver, const WallClock& clock);

    // The text and selection of a Save dialog's file-name field; nothing for an untracked
    // or non-Save dialog, a dialog without a file-name field, or an unreadable field.
    std::optional<FilenameSnapshot> snapshotFilename(const Uuid& panelID);

    // Whether the user typed in the dialog within the last `within` seconds: a text
    // change recorded for its process after it appeared, or a key press while the dialog
    // or its host is in front that is neither inside the jump's suppression window nor
    // within the tolerance of a key the bridge posted itself. False for an untracked
    // dialog or an interval that is not positive.
    bool isUserTyping(const Uuid& panelID, double within);

    // Whether the user has acted in the session since the dialog appeared, however long
    // ago: a key press or a release of the mouse button (neither of them the bridge's own
    // nor inside a jump's suppression), or a text change in the dialog's process. What came
    // before the dialog appeared (the shortcut that opened it) does not count. An automatic
    // jump is called off by any of it: the user has started on the dialog. False for an
    // untracked dialog.
    bool hasUserActedSinceAppeared(const Uuid& panelID);

    // Writes the snapshot back into the file-name field (its text only when it differs,
    // then focus and selection) while `isCurrent` holds; true when the field reads back
    // the snapshot's text. Nothing is written while the dialog is not current, and a mock
    // node is only read.
    bool restore(const FilenameSnapshot& snapshot, const std::optional<AXNodeRef>& node,
                 const std::function<bool()>& isCurrent);
    // Writes only the snapshot's text back, when the field holds another, without focus or
    // selection: for a dialog that is no longer in front. A mock node is left alone.
    void restoreText(const FilenameSnapshot& snapshot, const AXNodeRef& node);

private:
    PanelNavigationHost& host_;
    PanelAXDriver& driver_;
    const WallClock& clock_;
};

}  // namespace wayrune
