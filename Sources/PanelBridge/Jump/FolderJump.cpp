#include "PanelBridge/Jump/FolderJump.hpp"

#include <algorithm>

#include "PanelBridge/Detection/PanelClassifier.hpp"
#include "PanelBridge/Detection/PanelLexicon.hpp"
#include "PanelBridge/Driver/PanelAXDriver.hpp"
#include "PanelBridge/Input/KeyCodes.hpp"
#include "PanelBridge/Input/SyntheticInput.hpp"
#include "PanelBridge/Jump/PanelNavigationHost.hpp"
#include "WayruneCore/AppLocalization.hpp"
#include "WayruneCore/PathUtilities.hpp"

namespace wayrune {

namespace {

// How long an open sheet of the dialog may take to go away before the shortcut.
constexpr double sheetWaitLimit = 0.36;
// When the shortcut is pressed a second time if the field has not appeared.
constexpr double resendDelay = 0.35;
// Reads of the dialog's root before it counts as gone.
constexpr int rootReads = 10;

std::string anotherJumpText() {
    return L10n("Another folder jump is already in progress", "已有目录跳转正在进行");
}

// A path is typed into the Go-to-Folder field as text. A control character in it (a line
// break, a tab) would act as a key there and could confirm the sheet with half a path,
// so such a folder is never typed.
bool canBeTyped(std::string_view path) {
    return std::none_of(path.begin(), path.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

bool hasSheetField(const AXScanResult& scan) {
    return std::any_of(scan.textFields.begin(), scan.textFields.end(),
                       [](const auto& field) { return field.sheetDepth > 0; });
}

bool hasGoToLabelInSheet(const AXScanResult& scan) {
    return std::any_of(scan.staticTexts.begin(), scan.staticTexts.end(), [](const auto& text) {
        return text.sheetDepth > 0 &&
               PanelLexicon::matches(GoToFolderSearch::label(text), PanelLexicon::goToLabels);
    });
}

}  // namespace

struct FolderJump::NavigationResult {
    enum class Kind { success, failed, gone };
    Kind kind = Kind::gone;
    bool filenameRestored = false;
    std::string reason;

    static NavigationResult success(bool restored) { return {Kind::success, restored, {}}; }
    static NavigationResult failed(std::string why) {
        return {Kind::failed, false, std::move(why)};
    }
    static NavigationResult gone() { return {Kind::gone, false, {}}; }
};

// The working state of one navigation; never shared.
struct FolderJump::Navigation {
    Uuid panelID;
    std::string target;
    std::optional<FilenameSnapshot> snapshot;
    bool automatic = false;
    CancelToken token;
    TrackedPanel start;  // the dialog as found when the navigation began
    std::int32_t dialogPID = 0;
    std::int32_t hostPID = 0;
    std::string lostFocus;
    std::optional<AXNodeRef> filenameNode;
    std::unordered_set<AXNodeRef> existingFields;
    std::unordered_set<AXNodeRef> windowsBefore;
    std::optional<GoToTarget> goTo;

    NavigationResult lostFocusResult() const { return NavigationResult::failed(lostFocus); }
};

FolderJump::FolderJump(PanelNavigationHost& host, PanelAXDriver& driver, SyntheticInput& input,
                       MainLoop& loop, const WallClock& clock, AXTreeScanner scanner,
                       std::int32_t ownPID)
    : host_(host),
      driver_(driver),
      input_(input),
      loop_(loop),
      clock_(clock),
      scanner_(scanner),
      ownPID_(ownPID),
      search_(driver, scanner),
      protection_(host, driver, clock) {}

std::optional<UndoEntry> FolderJump::undoEntry(const Uuid& panelID) const {
    return host_.undoStacks().top(panelID);
}

std::unordered_set<AXNodeRef> FolderJump::trackedRoots() const {
    std::unordered_set<AXNodeRef> roots;
    for (const auto& [key, panel] : host_.machine().panels)
        roots.insert(key);
    return roots;
}

bool FolderJump::isCurrent(const Navigation& nav) const {
    if (nav.token.isCancelled() || !host_.isRunning())
        return false;
    if (!host_.machine().panel(nav.panelID))
        return false;
    if (host_.isSelfDemoPanelActive() && nav.hostPID == ownPID_)
        return true;
    const auto front = driver_.frontmostProcess();
    return front && (*front == nav.dialogPID || *front == nav.hostPID);
}

bool FolderJump::ownsField(const Navigation& nav, const AXNodeRef& field) {
    if (!isCurrent(nav))
        return false;
    const auto focused = driver_.focusedElement(nav.dialogPID, nav.hostPID);
    return focused && *focused == field;
}

void FolderJump::pressKey(const Navigation& nav, std::uint16_t keyCode, bool command, bool shift) {
    input_.postKey(keyCode, command, shift, nav.dialogPID, nav.hostPID, nav.token);
    // Recorded whether or not it was posted: the typing check must never take a key of
    // ours for the user's.
    host_.typing().recordSyntheticKey(clock_.now());
}

Task<FolderJump::LiveState> FolderJump::liveAttributes(Navigation& nav) {
    for (int read = 1; read <= rootReads; ++read) {
        if (!isCurrent(nav))
            co_return LiveState::interrupted;
        const auto panel = host_.machine().panel(nav.panelID);
        if (!driver_.attributes(panel->key).role.empty())
            co_return LiveState::ok;
        if (read < rootReads)
            co_await input_.sleep(host_.tuning().pollInterval, nav.token);
    }
    co_return isCurrent(nav) ? LiveState::gone : LiveState::interrupted;
}

Task<std::optional<AXNodeAttributes>> FolderJump::landingAttributes(Navigation& nav) {
    for (int read = 1; read <= rootReads; ++read) {
        if (nav.token.isCancelled() || !host_.isRunning())
            co_return std::nullopt;
        const auto panel = host_.machine().panel(nav.panelID);
        if (!panel)
            co_return std::nullopt;
        auto attributes = driver_.attributes(panel->key);
        if (!attributes.role.empty())
            co_return attributes;
        if (read < rootReads)
            co_await input_.sleep(host_.tuning().pollInterval, nav.token);
    }
    co_return std::nullopt;
}

Task<JumpOutcome> FolderJump::jump(Uuid panelID, std::string requested, bool protectFilename,
                                   bool respectTypingGuard, CancelToken token) {
    const auto panel = host_.machine().panel(panelID);
    if (!panel)
        co_return JumpOutcome::panelGone();

    const std::string target = PathUtilities::normalizeDirectory(requested);
    if (target.empty())
        co_return JumpOutcome::targetUnavailable(requested);
    if (!PathUtilities::isDirectoryAvailable(target) || !canBeTyped(target))
        co_return JumpOutcome::targetUnavailable(target);

    if (respectTypingGuard && (protection_.isUserTyping(panelID, host_.typingGuardInterval()) ||
                               protection_.hasUserActedSinceAppeared(panelID))) {
        co_return JumpOutcome::cancelledUserTyping();
    }
    if (!host_.jumpsInProgress().empty())
        co_return JumpOutcome::failed(anotherJumpText());

    std::optional<std::string> current = panel->knownDirectory;
    if (!current) {
        const auto attributes = driver_.attributes(panel->key);
        if (!attributes.role.empty()) {
            const auto detection = host_.detect(panel->key, attributes, panel->pid,
                                                panel->info.servicePID.has_value());
            if (detection)
                current = detection->panel.directory;
        }
    }
    if (current)
        host_.recordKnownDirectory(current);
    host_.recordKnownDirectory(target);

    const bool protects = protectFilename && panel->info.action == PanelActionType::save;
    if (current && *current == target) {
        co_return JumpOutcome::succeeded(target, std::nullopt, protects);
    }

    std::optional<FilenameSnapshot> snapshot;
    if (protects) {
        snapshot = protection_.snapshotFilename(panelID);
        if (!snapshot) {
            if (driver_.attributes(panel->key).role.empty())
                co_return JumpOutcome::panelGone();
            co_return JumpOutcome::failed(
                L10n("Could not snapshot original filename", "无法保护原文件名"));
        }
    }

    UndoEntry entry;
    entry.panelID = panelID;
    entry.previousDirectory = current;
    entry.jumpedTo = target;
    entry.filename = snapshot;
    entry.createdAt = clock_.now();
    host_.undoStacks().push(entry);

    host_.jumpsInProgress().insert(panelID);
    const NavigationResult result =
        co_await navigate(panelID, target, snapshot, respectTypingGuard, token);
    host_.jumpsInProgress().erase(panelID);
    host_.scheduleRescan();

    switch (result.kind) {
        case NavigationResult::Kind::success:
            if (const auto event = host_.machine().noteDirectory(target, panelID))
                host_.emit(*event);
            co_return JumpOutcome::succeeded(target, entry, result.filenameRestored);
        case NavigationResult::Kind::failed:
            host_.undoStacks().pop(panelID);
            co_return JumpOutcome::failed(result.reason);
        case NavigationResult::Kind::gone:
            host_.undoStacks().pop(panelID);
            co_return JumpOutcome::panelGone();
    }
    co_return JumpOutcome::panelGone();
}

Task<JumpOutcome> FolderJump::undoLastJump(Uuid panelID, CancelToken token) {
    const auto panel = host_.machine().panel(panelID);
    if (!panel)
        co_return JumpOutcome::panelGone();
    const auto top = host_.undoStacks().top(panelID);
    if (!top)
        co_return JumpOutcome::failed(L10n("nothing to undo", "没有可撤销的跳转"));
    if (!top->previousDirectory) {
        host_.undoStacks().pop(panelID);
        co_return JumpOutcome::failed(L10n("previous directory unknown", "无法获知跳转前目录"));
    }
    const std::string previous = *top->previousDirectory;
    if (!PathUtilities::isDirectoryAvailable(previous) || !canBeTyped(previous)) {
        host_.undoStacks().pop(panelID);
        co_return JumpOutcome::targetUnavailable(previous);
    }
    if (!host_.jumpsInProgress().empty())
        co_return JumpOutcome::failed(anotherJumpText());

    std::optional<FilenameSnapshot> snapshot;
    if (panel->info.action == PanelActionType::save)
        snapshot = protection_.snapshotFilename(panelID);

    const UndoEntry entry = *host_.undoStacks().pop(panelID);
    host_.jumpsInProgress().insert(panelID);
    const NavigationResult result = co_await navigate(panelID, previous, snapshot, false, token);
    host_.jumpsInProgress().erase(panelID);
    host_.scheduleRescan();

    switch (result.kind) {
        case NavigationResult::Kind::success:
            if (const auto event = host_.machine().noteDirectory(previous, panelID)) {
                host_.emit(*event);
            }
            co_return JumpOutcome::undone(previous);
        case NavigationResult::Kind::failed:
            if (host_.machine().panel(panelID))
                host_.undoStacks().push(entry);
            co_return JumpOutcome::failed(result.reason);
        case NavigationResult::Kind::gone:
            co_return JumpOutcome::panelGone();
    }
    co_return JumpOutcome::panelGone();
}

Task<FolderJump::NavigationResult> FolderJump::navigate(Uuid panelID, std::string target,
                                                        std::optional<FilenameSnapshot> snapshot,
                                                        bool automatic, CancelToken token) {
    const auto start = host_.machine().panel(panelID);
    if (!start)
        co_return NavigationResult::gone();
    Navigation nav;
    nav.panelID = panelID;
    nav.target = std::move(target);
    nav.snapshot = std::move(snapshot);
    nav.automatic = automatic;
    nav.token = std::move(token);
    nav.start = *start;
    nav.dialogPID = start->pid;
    nav.hostPID = start->info.host.pid;
    nav.lostFocus = L10n("File dialog lost focus — jump stopped", "文件窗口已失去焦点，已停止跳转");

    const std::optional<NavigationResult> refused = co_await checkBeforePressing(nav);
    if (refused)
        co_return *refused;

    // From the first key on, the dialog's reaction to our own input is not the user's
    // typing; the window closes a grace period after the navigation ends, however it ends.
    host_.typing().beginSuppression(clock_.now());
    const NavigationResult result = co_await drive(nav);
    if (result.kind == NavigationResult::Kind::failed)
        putFilenameBack(nav);
    host_.typing().endSuppression(clock_.now() + host_.tuning().suppressionGrace);
    co_return result;
}

void FolderJump::putFilenameBack(const Navigation& nav) {
    // A failed jump may leave the folder's path in the name field, or the field emptied
    // by a dialog that went there anyway: the user's name goes back either way.
    if (!nav.snapshot || !nav.filenameNode || !host_.machine().panel(nav.panelID))
        return;
    if (isCurrent(nav)) {
        protection_.restore(*nav.snapshot, nav.filenameNode,
                            [this, &nav] { return isCurrent(nav); });
        return;
    }
    // Behind another window only the text: taking the focus would bring the dialog forward.
    protection_.restoreText(*nav.snapshot, *nav.filenameNode);
}

Task<std::optional<FolderJump::NavigationResult>> FolderJump::checkBeforePressing(Navigation& nav) {
    if (!isCurrent(nav))
        co_return nav.lostFocusResult();
    auto tracked = host_.machine().panel(nav.panelID);
    auto detection = host_.redetect(*tracked);
    if (!detection)
        co_return NavigationResult::gone();

    if (nav.automatic && (detection->panel.directory != tracked->knownDirectory ||
                          detection->panel.selectedItemCount > 0)) {
        // The user has moved on; an automatic jump must not undo that.
        co_return NavigationResult::failed(
            L10n("Folder changed or file selected", "已切换目录或选中文件"));
    }

    const std::string anotherSheet =
        L10n("Another sheet input field is already open", "文件窗口中已有其他输入框");
    if (hasSheetField(detection->scan)) {
        if (nav.automatic && !hasGoToLabelInSheet(detection->scan)) {
            co_return NavigationResult::failed(anotherSheet);
        }
        const double limit = loop_.now() + sheetWaitLimit;
        while (hasSheetField(detection->scan) && loop_.now() < limit) {
            co_await input_.sleep(host_.tuning().pollInterval, nav.token);
            if (!isCurrent(nav))
                co_return nav.lostFocusResult();
            tracked = host_.machine().panel(nav.panelID);
            detection = host_.redetect(*tracked);
            if (!detection)
                co_return NavigationResult::gone();
        }
        if (hasSheetField(detection->scan))
            co_return NavigationResult::failed(anotherSheet);
    }

    if (detection->classification.filenameField) {
        nav.filenameNode = detection->classification.filenameField->node;
    } else {
        nav.filenameNode = tracked->filenameNode;
    }
    for (const auto& field : detection->scan.textFields) {
        if (field.sheetDepth == 0)
            nav.existingFields.insert(field.node);
    }
    if (nav.filenameNode)
        nav.existingFields.insert(*nav.filenameNode);
    for (const auto& window : driver_.windows(nav.dialogPID).value_or(std::vector<AXNodeRef>{})) {
        nav.windowsBefore.insert(window);
    }

    if (!isCurrent(nav))
        co_return nav.lostFocusResult();
    if (nav.automatic && (protection_.isUserTyping(nav.panelID, host_.typingGuardInterval()) ||
                          protection_.hasUserActedSinceAppeared(nav.panelID))) {
        co_return NavigationResult::failed(L10n("Typing started", "已开始输入"));
    }
    co_return std::nullopt;
}

bool FolderJump::sheetClosed(const Navigation& nav, const AXScanResult& scan) {
    const GoToTarget& goTo = *nav.goTo;
    const bool fieldGone = driver_.attributes(goTo.field).role.empty();
    if (goTo.isDirect) {
        const auto focused = driver_.focusedElement(nav.dialogPID, nav.hostPID);
        return (focused && *focused != goTo.field) || fieldGone;
    }
    if (!goTo.window) {
        return fieldGone || !PanelClassifier::goToField(scan, nav.existingFields);
    }
    if (fieldGone)
        return true;
    const auto windows = driver_.windows(nav.dialogPID);
    return windows && std::find(windows->begin(), windows->end(), *goTo.window) == windows->end();
}

Task<FolderJump::NavigationResult> FolderJump::drive(Navigation& nav) {
    const auto& tuning = host_.tuning();

    // Open the Go-to-Folder sheet and wait for its field.
    pressKey(nav, KeyCode::g, true, true);
    const double resendAt = loop_.now() + resendDelay;
    const double fieldDeadline = loop_.now() + tuning.goToFieldTimeout;
    bool resent = false;
    while (true) {
        if (!isCurrent(nav))
            co_return nav.lostFocusResult();
        nav.goTo =
            search_.findGoToField(nav.start, nav.existingFields, nav.windowsBefore, trackedRoots());
        if (nav.goTo)
            break;
        if (loop_.now() >= fieldDeadline) {
            co_return NavigationResult::failed(
                L10n("Go to Folder field did not appear", "前往文件夹输入框未弹出"));
        }
        if (!resent && loop_.now() >= resendAt) {
            const LiveState live = co_await liveAttributes(nav);
            if (live == LiveState::interrupted)
                co_return nav.lostFocusResult();
            if (live == LiveState::gone)
                co_return NavigationResult::gone();
            pressKey(nav, KeyCode::g, true, true);
            resent = true;
        }
        co_await input_.sleep(tuning.pollInterval, nav.token);
    }
    const AXNodeRef field = nav.goTo->field;

    // Write the path.
    const LiveState live = co_await liveAttributes(nav);
    if (live == LiveState::interrupted)
        co_return nav.lostFocusResult();
    if (live == LiveState::gone)
        co_return NavigationResult::gone();
    if (!ownsField(nav, field))
        co_return nav.lostFocusResult();
    const std::string path = nav.target;
    const bool injected =
        co_await input_.injectGoToPath(path, field, nav.dialogPID, nav.hostPID, nav.token);
    if (!ownsField(nav, field))
        co_return nav.lostFocusResult();
    if (!injected) {
        pressKey(nav, KeyCode::escape, false, false);
        co_return NavigationResult::failed(L10n("Could not inject path into Go to Folder field",
                                                "无法向前往文件夹输入框写入路径"));
    }
    co_await input_.sleep(tuning.postInjectionDelay, nav.token);

    // Confirm the sheet.
    if (!ownsField(nav, field))
        co_return nav.lostFocusResult();
    const auto written = driver_.readText(field);
    if (!written || PathUtilities::normalizeDirectory(written->value) != nav.target) {
        co_return nav.lostFocusResult();
    }
    bool pressed = false;
    if (nav.goTo->confirmButton && !nav.goTo->confirmButton->isMock()) {
        pressed = driver_.press(*nav.goTo->confirmButton);
    }
    if (!pressed) {
        if (!ownsField(nav, field))
            co_return nav.lostFocusResult();
        pressKey(nav, KeyCode::returnKey, false, false);
    }
    const double closeDeadline = loop_.now() + tuning.navigationTimeout;
    co_await input_.sleep(tuning.pollInterval, nav.token);

    // Wait for the sheet to close and the dialog to show the target.
    while (true) {
        if (nav.token.isCancelled() || !host_.isRunning() || !host_.machine().panel(nav.panelID)) {
            co_return NavigationResult::gone();
        }
        const auto attributes = co_await landingAttributes(nav);
        if (!attributes)
            co_return NavigationResult::gone();
        const auto panel = host_.machine().panel(nav.panelID);
        if (!panel)
            co_return NavigationResult::gone();
        const auto scan = scanner_.scan(panel->key, driver_, *attributes);
        const auto classification =
            PanelClassifier::classify(scan, panel->info.servicePID.has_value());
        if (classification.filenameField)
            nav.filenameNode = classification.filenameField->node;
        const bool closed = sheetClosed(nav, scan);
        const LandingState verdict = search_.verifyLanding(scan, classification, nav.target);
        if (closed && verdict.isLanded())
            break;
        if (loop_.now() < closeDeadline) {
            co_await input_.sleep(tuning.pollInterval, nav.token);
            continue;
        }
        if (closed)
            co_return NavigationResult::failed(
                L10n("Could not verify target folder", "无法确认目标目录"));
        if (ownsField(nav, field)) {
            pressKey(nav, KeyCode::escape, false, false);
            co_return NavigationResult::failed(
                L10n("Go to Folder sheet did not close", "前往文件夹面板未关闭"));
        }
        co_return nav.lostFocusResult();
    }

    // Put the file name back.
    if (!nav.snapshot || !nav.filenameNode)
        co_return NavigationResult::success(false);
    const bool restored = protection_.restore(*nav.snapshot, nav.filenameNode,
                                              [this, &nav] { return isCurrent(nav); });
    co_return NavigationResult::success(restored);
}

}  // namespace wayrune
