#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ContextProviders/Support/ScriptRunning.hpp"
#include "WayruneCore/Concurrency/Cancellation.hpp"
#include "WayruneCore/FinderWindowInfo.hpp"
#include "WayruneCore/Protocols/FinderWindowProviderProtocol.hpp"

namespace wayrune {

// Lists the folders of the user's open Finder windows through one script, keeping only
// folders that exist and can be read. Never fails: any problem gives an empty list. Holds
// only immutable fields; may serve several callers at once.
class AppleScriptFinderWindowProvider final : public FinderWindowProviderProtocol {
public:
    using DirectoryTest = std::function<bool(const std::string& path)>;

    // The most windows listed; the script looks at the first 16 windows.
    static constexpr std::size_t maxWindows = 8;

    // The system script tool ("/usr/bin/osascript", kill grace 0.2 s; on Linux it does not
    // exist, so the list is empty), a 2-second time-out and the real directory test.
    AppleScriptFinderWindowProvider();
    // `isAccessibleDirectory` defaults to PathUtilities::isDirectoryAvailable and may be
    // called from any thread.
    AppleScriptFinderWindowProvider(std::shared_ptr<const ScriptRunning> scriptRunner,
                                    double timeout, DirectoryTest isAccessibleDirectory = {});

    // Blocking: the Finder's windows in its window order (window 1 first), at most 8,
    // with consecutive indexes from 0. Empty on any failure or cancellation.
    std::vector<FinderWindowInfo> openFinderWindows(const CancelToken& token) const override;

    // The script sent to the Finder.
    static const std::string& script();
    // The entries of the script's reply: records ended by U+001E, each a POSIX path and a
    // window name separated by U+001F. Paths are normalised; records whose path is not
    // absolute, repeats a folder already seen or fails the directory test are skipped; a
    // missing name becomes the folder's display name. At most 8 entries.
    static std::vector<FinderWindowInfo> parse(std::string_view output,
                                               const DirectoryTest& isAccessibleDirectory);

private:
    std::shared_ptr<const ScriptRunning> scriptRunner_;
    double timeout_;
    DirectoryTest isAccessibleDirectory_;
};

}  // namespace wayrune
