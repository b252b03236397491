#include "PanelBridge/Permissions/SystemPermissionManager.hpp"

#include <gtest/gtest.h>

#include "WayruneCore/Concurrency/Deferred.hpp"
#include "WayruneCore/Concurrency/VirtualLoop.hpp"

namespace wayrune {
namespace {

using State = PermissionGrantState;

// Probes that play the platform: trust and capture switches, running applications, one
// scripted Apple-event answer per target (a target without one never answers), and the
// request flags in an in-memory user-defaults store.
struct ScriptedPlatform {
    explicit ScriptedPlatform(MainLoop& loop) : loop(loop) {}

    MainLoop& loop;
    bool trusted = false;
    bool trustAfterPrompt = false;
    int prompts = 0;
    bool captureGranted = false;
    std::set<std::string> running;
    std::map<std::string, State> answers;
    std::vector<std::pair<std::string, bool>> probed;  // (target, askUser) in call order
    std::vector<Deferred<State>> unanswered;
    std::vector<std::string> opened;
    std::shared_ptr<InMemoryKeyValueStore> defaults = std::make_shared<InMemoryKeyValueStore>();

    SystemPermissionManager::Probes probes() {
        SystemPermissionManager::Probes p;
        p.accessibilityTrusted = [this] { return trusted; };
        p.promptAccessibility = [this] {
            ++prompts;
            if (trustAfterPrompt)
                trusted = true;
            return trusted;
        };
        p.screenCapturePreflight = [this] { return captureGranted; };
        p.screenCaptureRequest = [this] { return captureGranted; };
        p.runningBundleIDs = [this]() -> Task<std::set<std::string>> { co_return running; };
        p.automationStatus = [this](std::string id, bool ask) -> Task<State> {
            probed.emplace_back(id, ask);
            const auto found = answers.find(id);
            if (found != answers.end())
                co_return found->second;
            Deferred<State> never(loop);
            unanswered.push_back(never);
            co_return co_await never;
        };
        p.openURL = [this](std::string url) -> Task<void> {
            opened.push_back(url);
            co_return;
        };
        SystemPermissionManager::Probes::useDefaults(p, defaults);
        return p;
    }
};

struct PermissionFixture : ::testing::Test {
    VirtualLoop loop;
    ScriptedPlatform platform{loop};
    SystemPermissionManager manager{platform.probes(), loop, loop.clock()};

    ~PermissionFixture() override {
        // Let probes that never answered finish, so their tasks are freed.
        for (auto& pending : platform.unanswered)
            pending.resolve(State::unknown);
        loop.runUntilIdle();
    }
    State state(PermissionKind kind) { return loop.runTask(manager.state(kind)); }
};

struct TargetCase {
    const char* name;
    const char* bundleID;
    bool isTarget;
};

class AutomationTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(AutomationTargets, Recognises) {
    EXPECT_EQ(SystemPermissionManager::isAutomationTarget(GetParam().bundleID),
              GetParam().isTarget);
}

INSTANTIATE_TEST_SUITE_P(
    BundleIDs, AutomationTargets,
    ::testing::Values(TargetCase{"Finder", "com.apple.finder", true},
                      TargetCase{"MixedCase", "Com.Apple.Safari", true},
                      TargetCase{"ChannelBase", "com.google.Chrome", true},
                      TargetCase{"BetaChannel", "com.google.chrome.beta", true},
                      TargetCase{"ChannelAndMore", "com.google.chrome.beta.helper", false},
                      TargetCase{"UnknownChannel", "com.brave.browser.stable", false},
                      TargetCase{"LettersWithoutPoint", "com.vivaldi.vivaldix", false},
                      TargetCase{"Empty", "", false},
                      TargetCase{"Unrelated", "com.example.editor", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PermissionFixture, AccessibilityIsNotDeterminedUntilARequestIsRefused) {
    EXPECT_EQ(state(PermissionKind::accessibility), State::notDetermined);
    EXPECT_EQ(loop.runTask(manager.request(PermissionKind::accessibility)), State::denied);
    EXPECT_EQ(platform.prompts, 1);
    EXPECT_TRUE(platform.defaults->boolean("permission.requested.accessibility"));
    EXPECT_EQ(state(PermissionKind::accessibility), State::denied);

    platform.trusted = true;
    EXPECT_EQ(state(PermissionKind::accessibility), State::granted);
}

TEST_F(PermissionFixture, RequestSetsItsFlagEvenWhenAlreadyGranted) {
    platform.trusted = true;
    EXPECT_EQ(loop.runTask(manager.request(PermissionKind::accessibility)), State::granted);
    EXPECT_TRUE(platform.defaults->boolean("permission.requested.accessibility"));
    EXPECT_FALSE(platform.defaults->boolean("permission.requested.screenRecording"));
}

TEST_F(PermissionFixture, AutomationAggregatesTheRunningTargets) {
    EXPECT_EQ(state(PermissionKind::automation), State::unknown) << "no target running";
    platform.running = {"com.example.editor"};
    EXPECT_EQ(state(PermissionKind::automation), State::unknown);
    EXPECT_TRUE(platform.probed.empty()) << "non-targets are never probed";

    platform.running = {"com.apple.finder", "com.apple.Safari", "com.example.editor"};
    platform.answers = {{"com.apple.finder", State::granted}, {"com.apple.Safari", State::denied}};
    EXPECT_EQ(state(PermissionKind::automation), State::denied);
    platform.answers["com.apple.Safari"] = State::notDetermined;
    EXPECT_EQ(state(PermissionKind::automation), State::notDetermined);
    platform.answers["com.apple.Safari"] = State::granted;
    EXPECT_EQ(state(PermissionKind::automation), State::granted);
}

TEST_F(PermissionFixture, SilentProbesRunTogetherAndASilentTargetTurnsUnknownAfterOneSecond) {
    platform.running = {"com.apple.finder", "com.google.chrome", "com.brave.browser"};
    platform.answers = {{"com.apple.finder", State::granted}};
    const double start = loop.now();
    const auto report = loop.runTask(manager.report(AppSettings{}));
    EXPECT_DOUBLE_EQ(loop.now() - start, 1.0) << "both silent targets share one deadline";
    EXPECT_EQ(report.automationTargets,
              (std::map<std::string, State>{{"com.apple.finder", State::granted},
                                            {"com.brave.browser", State::unknown},
                                            {"com.google.chrome", State::unknown}}));
    EXPECT_EQ(report.stateFor(PermissionKind::automation), State::granted);
    for (const auto& [target, asked] : platform.probed)
        EXPECT_FALSE(asked) << target;
}

TEST_F(PermissionFixture, SilentTargetIsCutOffEvenWhenTheManagerHasNoDeadlineOfItsOwn) {
    SystemPermissionManager unbounded{platform.probes(), loop, loop.clock(), 0.0};
    platform.running = {"com.google.chrome"};
    const double start = loop.now();
    EXPECT_EQ(loop.runTask(unbounded.state(PermissionKind::automation)), State::unknown);
    EXPECT_DOUBLE_EQ(loop.now() - start, 1.0);
}

TEST_F(PermissionFixture, RequestAsksEachTargetInOrderWithoutDeadline) {
    platform.running = {"com.google.chrome", "com.apple.finder"};
    platform.answers = {{"com.apple.finder", State::granted}, {"com.google.chrome", State::denied}};
    EXPECT_EQ(loop.runTask(manager.request(PermissionKind::automation)), State::denied);
    EXPECT_EQ(platform.probed, (std::vector<std::pair<std::string, bool>>{
                                   {"com.apple.finder", true}, {"com.google.chrome", true}}));
    EXPECT_TRUE(platform.defaults->boolean("permission.requested.automation"));
}

TEST_F(PermissionFixture, ScreenRecordingIsNotRequiredWhileRecognitionIsOff) {
    AppSettings off;
    AppSettings on;
    on.enableWeChatOCR = true;
    const auto screen = [&](const AppSettings& settings) {
        return loop.runTask(manager.report(settings)).stateFor(PermissionKind::screenRecording);
    };
    EXPECT_EQ(screen(off), State::notRequired);
    EXPECT_EQ(screen(on), State::notDetermined);
    EXPECT_EQ(loop.runTask(manager.request(PermissionKind::screenRecording)), State::denied);
    EXPECT_EQ(screen(on), State::denied);
    EXPECT_EQ(screen(off), State::notRequired);
    platform.captureGranted = true;
    EXPECT_EQ(screen(off), State::granted) << "a grant is always shown";

    const auto report = loop.runTask(manager.report(on));
    EXPECT_EQ(report.generatedAt, loop.clock().now());
    EXPECT_EQ(report.states.size(), 3u);
}

// There is no pane for any kind here: nothing is handed to the desktop's opener, which
// would start a web browser on an address it cannot show.
TEST_F(PermissionFixture, OpensNothingWhereTheDesktopHasNoPane) {
    for (const auto kind : allCases<PermissionKind>())
        loop.runTask(manager.openSystemSettings(kind));
    EXPECT_TRUE(platform.opened.empty());
}

TEST_F(PermissionFixture, TheReportCarriesWhatTheSessionLacks) {
    auto probes = platform.probes();
    probes.sessionRequirements = [] { return std::string("Choose an X11 session."); };
    SystemPermissionManager withSession(probes, loop, loop.clock());
    EXPECT_EQ(loop.runTask(withSession.report(AppSettings{})).accessibilityRequirements,
              "Choose an X11 session.");
}

TEST(SystemPermissionProbes, ReportHonestlyWhatThisPlatformCannotGrant) {
    VirtualLoop loop;
    SystemPermissionManager manager(SystemPermissionManager::Probes::system(nullptr, nullptr), loop,
                                    loop.clock());
    const auto report = loop.runTask(manager.report(AppSettings{}));
    EXPECT_EQ(report.stateFor(PermissionKind::accessibility), State::notDetermined);
    EXPECT_EQ(report.stateFor(PermissionKind::automation), State::unknown);
    EXPECT_TRUE(report.automationTargets.empty());
    EXPECT_EQ(loop.runTask(manager.request(PermissionKind::accessibility)), State::denied);
    EXPECT_EQ(loop.runTask(manager.state(PermissionKind::accessibility)), State::notDetermined)
        << "without a user-defaults store nothing is remembered";
}

}  // namespace
}  // namespace wayrune
