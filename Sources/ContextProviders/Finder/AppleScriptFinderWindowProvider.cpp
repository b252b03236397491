#include "ContextProviders/Finder/AppleScriptFinderWindowProvider.hpp"

#include <set>

#include "ContextProviders/Support/FieldSplitting.hpp"
#include "ContextProviders/Support/OSAScriptRunner.hpp"
#include "WayruneCore/PathUtilities.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

constexpr char kFieldSeparator = '\x1F';
constexpr char kRecordSeparator = '\x1E';

// A folder whose path holds a separator is left out, and separators are removed from the
// window's name, so no folder or window name can forge a record of its own.
constexpr std::string_view kFinderScript = R"(on clean(v)
	set v to v as text
	set savedDelimiters to AppleScript's text item delimiters
	set AppleScript's text item delimiters to {character id 30, character id 31}
	set parts to text items of v
	set AppleScript's text item delimiters to ""
	set r to parts as text
	set AppleScript's text item delimiters to savedDelimiters
	return r
end clean

set sep to character id 31
set rs to character id 30
if application id "com.apple.finder" is not running then return ""
tell application id "com.apple.finder"
	set total to count of Finder windows
	if total > 16 then set total to 16
	set out to ""
	set hits to 0
	repeat with i from 1 to total
		try
			set w to Finder window i
			set t to target of w
			set p to POSIX path of (t as alias)
			set n to ""
			try
				set n to (name of w) as text
			end try
			if p does not contain sep and p does not contain rs then
				set out to out & p & sep & (my clean(n)) & rs
				set hits to hits + 1
			end if
		end try
		if hits = 8 then exit repeat
	end repeat
	return out
end tell
)";

bool defaultDirectoryTest(const std::string& path) {
    return PathUtilities::isDirectoryAvailable(path);
}

}  // namespace

AppleScriptFinderWindowProvider::AppleScriptFinderWindowProvider()
    : AppleScriptFinderWindowProvider(std::make_shared<OSAScriptRunner>("/usr/bin/osascript", 0.2),
                                      2.0) {}

AppleScriptFinderWindowProvider::AppleScriptFinderWindowProvider(
    std::shared_ptr<const ScriptRunning> scriptRunner, double timeout,
    DirectoryTest isAccessibleDirectory)
    : scriptRunner_(std::move(scriptRunner)),
      timeout_(timeout),
      isAccessibleDirectory_(isAccessibleDirectory ? std::move(isAccessibleDirectory)
                                                   : DirectoryTest(defaultDirectoryTest)) {}

const std::string& AppleScriptFinderWindowProvider::script() {
    static const std::string text(kFinderScript);
    return text;
}

std::vector<FinderWindowInfo> AppleScriptFinderWindowProvider::openFinderWindows(
    const CancelToken& token) const {
    if (!scriptRunner_)
        return {};
    const ScriptResult result = scriptRunner_->run(script(), timeout_, token);
    const std::string* output = scriptOutput(result);
    if (!output || token.isCancelled())
        return {};
    return parse(*output, isAccessibleDirectory_);
}

std::vector<FinderWindowInfo> AppleScriptFinderWindowProvider::parse(
    std::string_view output, const DirectoryTest& isAccessibleDirectory) {
    std::vector<FinderWindowInfo> windows;
    std::set<std::string> seen;
    for (const std::string_view record : splitFields(output, kRecordSeparator)) {
        if (record.empty())
            continue;
        // The script stops at 8 windows; a reply with more is cut here as well.
        if (windows.size() == maxWindows)
            break;
        const std::vector<std::string_view> fields = splitFields(record, kFieldSeparator);
        const std::string rawPath = unicode::trimWhiteSpace(fields.front());
        if (!rawPath.starts_with("/"))
            continue;
        const std::string path = PathUtilities::normalizeDirectory(rawPath);
        if (path.empty())
            continue;
        if (!seen.insert(path).second)
            continue;
        if (!isAccessibleDirectory || !isAccessibleDirectory(path))
            continue;
        std::string title = fields.size() > 1 ? unicode::trimWhiteSpace(fields[1]) : std::string();
        if (title.empty())
            title = PathUtilities::displayName(path);
        const auto index = static_cast<std::int64_t>(windows.size());
        windows.push_back(FinderWindowInfo{path, std::move(title), index});
    }
    return windows;
}

}  // namespace wayrune
