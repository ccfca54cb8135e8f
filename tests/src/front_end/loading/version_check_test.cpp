// The remote version check against the test's own server: which answers open the update alert,
// every failure staying silent, the version shown as plain capped text, and the update button
// opening the configured store page.
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"

#include "content/Content.h"
#include "content/front_end/home/HomeContent.h"
#include "content/language/LanguageContent.h"
#include "content/ui/DialogContent.h"
#include "src/front_end/loading/LoadingController.h"
#include "src/front_end/loading/UpdateVersionModal.h"
#include "src/front_end/loading/VersionService.h"
#include "src/front_end/loading/VersionSettings.h"

#include "engine/core/Engine.h"
#include "engine/l10n/Localization.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using Velk21::Loading::LoadingController;
using Velk21::Loading::UpdateVersionModal;
using Velk21::Loading::VersionSettings;
using Answer = TestSupport::LocalHttpServer::Answer;

namespace {

// Each test sets an answer on the local server, runs one check through RunCheck and then looks at
// the alert and at VersionService::NewVersion. Those settings are static, so SetUp fills them and
// TearDown puts them back for the next test.
class VersionCheckTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        Eng::LocalizationSettings::Reset();
        Content::RegisterLanguageContent();
        Content::RegisterDialogContent();
        Content::RegisterHomeContent();
        Eng::SceneManager::RegisterScene("Dialogs", [](Eng::Scene&) {
            Eng::GameObject* canvas = Eng::CreateUIObject("Canvas");
            canvas->AddComponent<Eng::Canvas>();
            Content::AddViewContainers(canvas->transform());
        });
        VersionSettings::appVersion = "1.2.0";
        VersionSettings::documentUrl = server.Url("/version");
        // A marker that no answer in these tests contains. It tells a version that was never
        // written from one that was written as empty.
        VersionService::NewVersion = "kept";
        // The handler captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        Eng::UrlOpener::SetHandler([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        Eng::UrlOpener::SetHandler(nullptr);
        VersionSettings::Reset();
        VersionService::NewVersion.clear();
        Eng::LocalizationSettings::Reset();
    }

    // A fresh scene with the dialog containers, then one check run to its end.
    UpdateVersionModal* RunCheck() {
        // Loading in Single mode drops the scene of the previous call together with its alert, so
        // an alert found at the end was opened by this check.
        auto load = Eng::SceneManager::LoadSceneAsync("Dialogs", Eng::LoadSceneMode::Single);
        Frames(2);
        EXPECT_TRUE(load.IsDone());
        auto check = LoadingController::CheckUpdate();
        // The reply comes over a real socket, so the wait is bounded by wall-clock time and not by
        // a frame count. The short sleep in the loop keeps it from spinning through frames while
        // the reply is on its way.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!check.IsCompleted() && std::chrono::steady_clock::now() < end) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // This must be an EXPECT: the ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(check.IsCompletedSuccessfully()) << "the check never fails outward";
        Frames(30);
        return Eng::FindAnyObjectByType<UpdateVersionModal>();
    }

    TestSupport::LocalHttpServer server;
    std::vector<std::string> opened;
};

TEST_F(VersionCheckTest, OnlyAPublishedVersionThatDiffersFromTheOwnOneOpensTheAlert) {
    // The comparison is by exact text, with no ordering and no trimming: "1.2.0 " with a trailing
    // space and the lower "1.1.9" both open the alert. An empty, absent or null version is stored
    // as "" and opens nothing.
    struct Case {
        std::string body;
        bool alert;
        std::string newVersion;
    } cases[] = {
        {R"({"version":"1.2.0"})", false, "1.2.0"},
        {R"({"version":"1.2.0 "})", true, "1.2.0 "},
        {R"({"version":"1.2.0-RC"})", true, "1.2.0-RC"},
        {R"({"version":"1.2.0","notes":"ignored"})", false, "1.2.0"},
        {R"({"version":"1.1.9"})", true, "1.1.9"},
        {R"({"version":"1.2.O"})", true, "1.2.O"},
        {R"({"version":""})", false, ""},
        {R"({"other":"2.0"})", false, ""},
        {R"({"version":null})", false, ""},
    };
    for (const Case& c : cases) {
        server.Set("/version", Answer{200, c.body});
        // Put back for each case, so that a version left unwritten shows up as "kept" and not as
        // the value of the case before.
        VersionService::NewVersion = "kept";
        UpdateVersionModal* alert = RunCheck();
        EXPECT_EQ(alert != nullptr, c.alert) << c.body;
        EXPECT_EQ(VersionService::NewVersion, c.newVersion) << c.body;
        if (alert) {
            ASSERT_TRUE(alert->txtVersion.get());
            EXPECT_EQ(alert->txtVersion->text(), c.newVersion) << "shown unchanged";
        }
    }
}

TEST_F(VersionCheckTest, EveryFailureIsSilentAndLeavesTheLastVersionAlone) {
    // The 404 and 500 answers carry a well-formed version, so an alert there would mean that the
    // status was ignored. A number or a list counts as a failure and leaves NewVersion alone,
    // unlike the null of the previous test, which empties it.
    struct Case {
        Answer answer;
        const char* what;
    } cases[] = {
        {Answer{404, R"({"version":"9.0"})"}, "404"},
        {Answer{500, R"({"version":"9.0"})"}, "500"},
        {Answer{200, "not json"}, "not json"},
        {Answer{200, "[1,2]"}, "an array"},
        {Answer{200, R"({"version":3})"}, "a number"},
        {Answer{200, R"({"version":["9.0"]})"}, "a list"},
        {Answer{200, ""}, "empty body"},
    };
    for (const Case& c : cases) {
        server.Set("/version", c.answer);
        EXPECT_EQ(RunCheck(), nullptr) << c.what;
        // "kept" is set once, in SetUp, and has to survive the whole run of failures, so it is not
        // restored between cases.
        EXPECT_EQ(VersionService::NewVersion, "kept") << c.what;
    }
    // No network at all: nothing listens there.
    VersionSettings::documentUrl = "http://127.0.0.1:1/version";
    EXPECT_EQ(RunCheck(), nullptr);
    EXPECT_EQ(log.Count(Eng::LogType::Error), 0);
    EXPECT_EQ(log.Count(Eng::LogType::Exception), 0);
}

TEST_F(VersionCheckTest, TheVersionIsShownAsPlainTextCappedAtThirtyTwoCharacters) {
    // The tagged part is 22 characters long. With the line break and tab dropped before the cut,
    // ten sevens fill the text up to 32; cutting first and dropping afterwards would leave 30.
    const std::string markup = "<color=red>9.9</color>\n\t" + std::string(40, '7');
    // Built with dump() because JSON does not allow a raw line break or tab inside a string; they
    // have to be escaped.
    server.Set("/version", Answer{200, nlohmann::json({{"version", markup}}).dump()});
    UpdateVersionModal* alert = RunCheck();
    ASSERT_NE(alert, nullptr);
    const std::string shown = alert->txtVersion->text();
    EXPECT_EQ(shown.size(), VersionService::kMaxVersionLength);
    // rfind with position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(shown.rfind("<color=red>9.9</color>", 0), 0u) << "no markup is read, no control characters kept";
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    EXPECT_FALSE(alert->txtVersion->richText());
}

TEST_F(VersionCheckTest, UpdateOpensTheConfiguredStorePageAndLeavesTheAlertOpen) {
    VersionSettings::storeUrl = "https://store.test/store/apps/details?id=game";
    // The answer brings an address of its own, and the check on opened below requires that the
    // configured one is used instead.
    server.Set("/version", Answer{200, R"({"version":"2.0.0","url":"https://elsewhere.test/"})"});
    UpdateVersionModal* alert = RunCheck();
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(alert->btnUpdate.get());
    alert->btnUpdate->onClick.Invoke();
    // Enough frames for a closing alert to be gone, so finding it afterwards means that the update
    // button did not start to close it.
    Frames(30);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://store.test/store/apps/details?id=game");
    EXPECT_NE(Eng::FindAnyObjectByType<UpdateVersionModal>(), nullptr) << "the alert stays open";
    alert->positiveBtn->onClick.Invoke();
    Frames(60);
    EXPECT_EQ(Eng::FindAnyObjectByType<UpdateVersionModal>(), nullptr) << "its positive button closes it";
}

TEST(UrlOpenerTest, OnlyWebAddressesAreHandedOn) {
    std::vector<std::string> opened;
    // The handler refers to a local vector, so it must be removed before the test returns. The
    // checks are EXPECTs, which carry on after a failure and so still reach that line.
    Eng::UrlOpener::SetHandler([&](const std::string& url) { opened.push_back(url); });
    EXPECT_TRUE(Eng::UrlOpener::Open("https://store.test/page"));
    EXPECT_FALSE(Eng::UrlOpener::Open("file:///etc/passwd"));
    EXPECT_FALSE(Eng::UrlOpener::Open("--help"));
    EXPECT_FALSE(Eng::UrlOpener::Open("; rm -rf /"));
    Eng::UrlOpener::SetHandler(nullptr);
    // Open has to return false and also keep the text from the handler, so the list holds just the
    // first address.
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/page"});
}

} // namespace
