#include "ContextProviders/Finder/AppleScriptFinderWindowProvider.hpp"

#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

#include "Support/ContextProviders/FakeScriptRunner.hpp"

namespace wayrune {
namespace {

using Windows = std::vector<FinderWindowInfo>;

class FinderWindows : public testing::Test {
protected:
    Windows list() { return provider.openFinderWindows({}); }

    std::set<std::string> existing{"/", "/work/a", "/work/b", "/work/c"};
    std::shared_ptr<FakeScriptRunner> finder = std::make_shared<FakeScriptRunner>();
    AppleScriptFinderWindowProvider provider{
        finder, 2.0, [this](const std::string& path) { return existing.contains(path); }};
};

TEST_F(FinderWindows, AsksTheFinderOnlyWhenItRuns) {
    finder->reply("");
    EXPECT_EQ(list(), Windows{});
    const auto runs = finder->runs();
    ASSERT_EQ(runs.size(), 1u);
    const std::string& script = runs[0].script;
    EXPECT_EQ(runs[0].timeout, 2.0);
    const auto test = script.find("if application id \"com.apple.finder\" is not running");
    const auto tell = script.find("tell application id \"com.apple.finder\"");
    ASSERT_NE(test, std::string::npos);
    EXPECT_LT(test, tell);
}

TEST_F(FinderWindows, ListsReadableFoldersInWindowOrder) {
    finder->reply(FakeScriptRunner::finderWindows({
        {"/work/b/", "b"},
        {"relative/path/", "skipped"},
        {"/work/gone/", "deleted since"},
        {"/work/a/", ""},
        {"/", ""},
    }));
    EXPECT_EQ(list(), (Windows{{"/work/b", "b", 0}, {"/work/a", "a", 1}, {"/", "/", 2}}));
}

TEST_F(FinderWindows, SecondWindowOnAFolderAddsNothing) {
    existing.erase("/work/a");
    finder->reply(FakeScriptRunner::finderWindows(
        {{"/work/a/", "first"}, {"/work/a", "second"}, {"/work/b/", "b"}, {"/work/b", "again"}}));
    // The repeat of /work/a is skipped although the first one failed the directory test.
    EXPECT_EQ(list(), (Windows{{"/work/b", "b", 0}}));
}

TEST_F(FinderWindows, AtMostEightEntriesEvenIfTheReplyHasMore) {
    std::vector<std::pair<std::string, std::string>> twenty;
    for (int i = 0; i < 20; ++i) {
        const std::string path = "/work/w" + std::to_string(i);
        existing.insert(path);
        twenty.emplace_back(path + "/", "w" + std::to_string(i));
    }
    finder->reply(FakeScriptRunner::finderWindows(twenty));
    const Windows windows = list();
    ASSERT_EQ(windows.size(), 8u);
    EXPECT_EQ(windows.back(), (FinderWindowInfo{"/work/w7", "w7", 7}));
}

TEST_F(FinderWindows, HomeFolderIsTitledWithTilde) {
    const char* home = std::getenv("HOME");
    if (!home || std::string(home).size() < 2)
        GTEST_SKIP() << "no home directory";
    existing.insert(home);
    finder->reply(FakeScriptRunner::finderWindows({{std::string(home) + "/", ""}}));
    EXPECT_EQ(list(), (Windows{{home, "~", 0}}));
}

TEST_F(FinderWindows, AnyFailureGivesAnEmptyList) {
    for (const ScriptFailure& failure :
         {ScriptFailure{ScriptFailures::TimedOut{}}, ScriptFailure{ScriptFailures::NotAuthorized{}},
          ScriptFailure{ScriptFailures::AppUnavailable{}},
          ScriptFailure{ScriptFailures::ScriptError{1, "boom"}},
          ScriptFailure{ScriptFailures::LaunchFailed{}}}) {
        auto runner = std::make_shared<FakeScriptRunner>();
        runner->fail(failure);
        AppleScriptFinderWindowProvider failing(runner, 2.0,
                                                [](const std::string&) { return true; });
        EXPECT_EQ(failing.openFinderWindows({}), Windows{});
    }
    // The real tool does not exist here.
    EXPECT_EQ(AppleScriptFinderWindowProvider().openFinderWindows({}), Windows{});
}

}  // namespace
}  // namespace wayrune
