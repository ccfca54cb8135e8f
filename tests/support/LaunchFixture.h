#pragma once
// A run of the whole game from its start-up scenes: the content registered, the launch flags
// cleared, the version check pointed at a local server that knows no document, and frames
// stepped (with their file work finished) until something shows.
#include "tests/support/LocalHttpServer.h"
#include "tests/support/PersistenceFixture.h"

#include "content/Content.h"
#include "src/front_end/loading/LoadingController.h"
#include "src/front_end/loading/LoadingSceneController.h"
#include "src/front_end/loading/VersionService.h"
#include "src/front_end/loading/VersionSettings.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <string>

namespace TestSupport {

class LaunchTest : public PersistenceTesting::PersistenceTest {
protected:
    static void SetUpTestSuite() { Content::LoadData(); }

    void SetUp() override {
        PersistenceTest::SetUp();
        Content::RegisterAll();
        ResetLaunch();
        VersionService::NewVersion.clear();
        Velk21::Loading::VersionSettings::documentUrl = server.Url("/version");
    }
    void TearDown() override {
        Velk21::Loading::VersionSettings::Reset();
        ResetLaunch();
        PersistenceTest::TearDown();
    }

    // Steps frames until `done` holds (at most `frames` frames); answers whether it held.
    template <class F>
    bool StepUntil(F done, int frames = 900) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Pump();
        }
        return done();
    }

    // The active scene's name, empty without one.
    static std::string ActiveScene() {
        const Eng::Scene* scene = Eng::SceneManager::GetActiveScene();
        return scene ? scene->name() : "";
    }

    LocalHttpServer server;

private:
    static void ResetLaunch() {
        Velk21::Loading::LoadingSceneController::isLoaded = false;
        Velk21::Loading::LoadingController::IsInited = false;
    }
};

} // namespace TestSupport
