#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "PanelBridge/Directory/PanelFileSystem.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"

namespace wayrune {

// One wait for the file a closing Save dialog should have written: which folder, which
// name, from when on a file counts as new, which application saved, and whether the user
// clicked the dialog's Save button. A plain value, passed by copy to the thread that
// inspects the folder.
struct SaveProbe {
    struct Result {
        bool confirmed = false;
        // The folder's content-modification date as read by this inspection; nothing when
        // it could not be read or the expected file was found by name.
        std::optional<double> directoryDate;
        bool operator==(const Result&) const = default;
    };

    std::string directory;
    std::optional<std::string> filename;  // nothing when the name field was empty or unreadable
    double since = 0;                     // seconds since 1970
    std::string client;                   // bundle identifier of the saving application
    bool clickedSave = false;
    // The dialog was a panel service's (a desktop portal's): the application writes the
    // file only once the service has answered it, later than a dialog of its own would.
    bool writtenByClient = false;

    // One look at the folder. `previousDate` is the folder date the previous inspection
    // returned (nothing for the first); an unchanged folder is not listed again.
    // Unreadable dates and listings never confirm. Reads the file system only; safe on any
    // thread. A cancelled `token` ends the listing early without a confirmation.
    Result inspect(std::optional<double> previousDate, const PanelFileSystem& files,
                   const CancelToken& token = {}) const;

    // Whether a folder entry may be the saved file under a name the saving application
    // chose itself (the messengers that rename saved images and videos), or any new entry
    // when the name was not read but Save was clicked. Hidden names never are.
    bool isPossibleRewrite(std::string_view name) const;

    // Whether the entry `candidate` is the file saved as `expected`: the same name ignoring
    // case, the name with a download suffix or an appended extension, or a numbered or
    // copied duplicate of it.
    static bool filenameMatchesSavedEntry(std::string_view expected, std::string_view candidate);
    // Whether `candidate` is `base` or a duplicate of it ("report (2)", "report-2",
    // "report copy 3", "report 副本"); compared in lower case.
    static bool isDeduplicatedStem(std::string_view candidate, std::string_view base);

    bool operator==(const SaveProbe&) const = default;
};

}  // namespace wayrune
