#include "ContextProviders/Browser/BrowserScripts.hpp"

#include <vector>

#include "ContextProviders/Support/FieldSplitting.hpp"
#include "ContextProviders/Support/OSAScriptRunner.hpp"
#include "ContextProviders/Support/TextTrimming.hpp"
#include "WayruneCore/Unicode.hpp"

namespace wayrune {

namespace {

constexpr char kSeparator = '\x1F';
constexpr std::size_t kMaxBundleIDLength = 155;

// Every value is passed through `clean` before it is joined, so no value can carry the
// field separator into the reply.
constexpr std::string_view kCleanHandler = R"(on clean(v)
	set v to v as text
	set savedDelimiters to AppleScript's text item delimiters
	set AppleScript's text item delimiters to character id 31
	set parts to text items of v
	set AppleScript's text item delimiters to ""
	set r to parts as text
	set AppleScript's text item delimiters to savedDelimiters
	return r
end clean

)";

std::string head(std::string_view bundleID) {
    const std::string id(bundleID);
    return std::string(kCleanHandler) + "set sep to character id 31\n" + "if application id \"" +
           id + "\" is not running then return \"NOTRUNNING\"\n" + "tell application id \"" + id +
           "\"\n" + "\tif (count of windows) is 0 then return \"NOWINDOW\"\n" +
           "\tset w to front window\n";
}

// Sets `variable` to `expression` as text, leaving it empty when reading fails.
std::string readInto(std::string_view variable, std::string_view expression) {
    const std::string v(variable);
    return "\tset " + v + " to \"\"\n\ttry\n\t\tset " + v + " to (" + std::string(expression) +
           ") as text\n\tend try\n";
}

constexpr std::string_view kTail = "end tell\n";

constexpr std::string_view kChromiumPrivate =
    "\tif m is not \"normal\" then return \"PRIVATE\" & sep & my clean(m) & sep & my "
    "clean(wn)\n";

constexpr std::string_view kChromiumOk =
    "\treturn \"OK\" & sep & my clean(m) & sep & my clean(wn) & sep & my clean(u) & sep & my "
    "clean(t)\n";

constexpr std::string_view kArcMode = R"(	try
		if (incognito of w) is true then
			set m to "incognito"
		else if (incognito of w) is false then
			if m is "" or m is "missing value" or m is "little" or m is "space" or m is "normalWindow" then set m to "normal"
		end if
	end try
)";

std::string chromiumLike(std::string_view bundleID, bool arc) {
    std::string script = head(bundleID) + readInto("m", "mode of w");
    if (arc)
        script += kArcMode;
    script += readInto("wn", "name of w");
    script += kChromiumPrivate;
    script += readInto("u", "URL of active tab of w");
    script += readInto("t", "title of active tab of w");
    script += kChromiumOk;
    script += kTail;
    return script;
}

std::string dia(std::string_view bundleID) {
    std::string script = head(bundleID) + readInto("wn", "name of w");
    script += readInto("p", "name of active profile of w");
    script +=
        "\tif p is \"\" or p is \"missing value\" then return \"PRIVATE\" & sep & "
        "\"incognito\" & sep & my clean(wn)\n";
    script +=
        "\tif p contains \"Incognito\" or p contains \"incognito\" or p contains \"Private\" "
        "or p contains \"private\" then return \"PRIVATE\" & sep & \"incognito\" & sep & my "
        "clean(wn)\n";
    script += readInto("u", "URL of active tab of w");
    script += readInto("t", "title of active tab of w");
    script +=
        "\treturn \"OK\" & sep & \"normal\" & sep & my clean(wn) & sep & my clean(u) & sep & "
        "my clean(t)\n";
    script += kTail;
    return script;
}

std::string safari(std::string_view bundleID) {
    std::string script = head(bundleID) + readInto("wn", "name of w");
    script += readInto("u", "URL of current tab of w");
    script += readInto("t", "name of current tab of w");
    script +=
        "\treturn \"OK\" & sep & \"\" & sep & my clean(wn) & sep & my clean(u) & sep & my "
        "clean(t)\n";
    script += kTail;
    return script;
}

std::string okField(std::string_view field) {
    std::string value = unicode::trimWhiteSpace(field);
    return value == "missing value" ? std::string() : value;
}

}  // namespace

bool BrowserScripts::isAcceptableBundleID(std::string_view bundleID) {
    if (bundleID.empty() || bundleID.size() > kMaxBundleIDLength)
        return false;
    for (const char c : bundleID) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!allowed)
            return false;
    }
    return true;
}

std::optional<std::string> BrowserScripts::source(BrowserFamily family, std::string_view bundleID) {
    if (!isAcceptableBundleID(bundleID))
        return std::nullopt;
    switch (family) {
        case BrowserFamily::chromium:
            return chromiumLike(bundleID, false);
        case BrowserFamily::arc:
            return chromiumLike(bundleID, true);
        case BrowserFamily::dia:
            return dia(bundleID);
        case BrowserFamily::safari:
            return safari(bundleID);
        case BrowserFamily::geckoAX:
            return std::nullopt;
    }
    return std::nullopt;
}

BrowserScripts::Output BrowserScripts::parse(std::string_view output) {
    const std::string text = OSAScriptRunner::stripTrailingNewlines(output);
    const std::vector<std::string_view> fields = splitFields(text, kSeparator);
    const std::string keyword = trimSpacesAndTabs(fields.front());
    if (keyword == "OK") {
        if (fields.size() != 5)
            return Unrecognized{};
        return Ok{okField(fields[1]), okField(fields[2]), okField(fields[3]), okField(fields[4])};
    }
    if (keyword == "PRIVATE") {
        auto field = [&fields](std::size_t index) {
            return index < fields.size() ? unicode::trimWhiteSpace(fields[index]) : std::string();
        };
        return PrivateWindow{field(1), field(2)};
    }
    if (keyword == "NOWINDOW")
        return NoWindow{};
    if (keyword == "NOTRUNNING")
        return NotRunning{};
    return Unrecognized{};
}

}  // namespace wayrune
