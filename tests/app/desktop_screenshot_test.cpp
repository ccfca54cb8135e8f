// The game in a real window under a virtual X display: the app is run with --screenshot and the
// PNG it writes is checked where the scene puts the sky, the ground, a gun and the splash. Skips
// when xvfb-run is not installed. The pictures stay in the build folder (screenshots/) to look at.
// Runs in the sanitizer build too (the app is built with the same flags).
#include "content/battle/BattleContent.h"
#include "content/ui/UiLook.h"
#include "engine/backend/sdl/SdlSurface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Rgb {
    float r, g, b;
    float luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

Rgb At(const Eng::RasterImage& img, int x, int y) {
    const uint32_t p = img.pixels[static_cast<size_t>(y * img.width + x)];
    return {((p >> 24) & 0xFF) / 255.0f, ((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f};
}

float Distance(Rgb a, Eng::Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

size_t DistinctColours(const Eng::RasterImage& img) {
    std::set<uint32_t> colours(img.pixels.begin(), img.pixels.end());
    return colours.size();
}

fs::path AppPath() { return fs::read_symlink("/proc/self/exe").parent_path() / "artillery"; }
fs::path ShotFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots"; }

class DesktopScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        if (!fs::exists(AppPath())) GTEST_SKIP() << "the game binary was not built: " << AppPath();
        fs::create_directories(ShotFolder());
        _data = ShotFolder() / ("data-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_data);
    }
    void TearDown() override { fs::remove_all(_data); }

    // Runs the game for `frames` frames and loads the picture of the last one.
    Eng::RasterImage Shoot(const std::string& sceneArgs, int frames, const std::string& file) {
        const fs::path png = ShotFolder() / file;
        fs::remove(png);
        // The windowed run loads the system's display and GL drivers, which keep (and, once
        // unloaded, cannot even name) a few blocks of their own to the end: leak checking is left
        // to the headless runs, which run the same game code.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 " + std::to_string(kWidth) + "x" +
                                    std::to_string(kHeight) + "x24' '" + AppPath().string() + "' --data-dir '" +
                                    _data.string() + "' " + sceneArgs + " --screenshot '" + png.string() + "' --frames " +
                                    std::to_string(frames) + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        Eng::RasterImage image;
        std::string error;
        EXPECT_TRUE(Eng::Sdl::LoadPng(png.string(), image, error)) << error;
        return image;
    }

    fs::path _data;
};

TEST_F(DesktopScreenshotTest, TheShowcaseBattleShowsSkyGroundAndGunsWithShellsInTheAir) {
    // Frame 90: the first shells are on their way up.
    const Eng::RasterImage img = Shoot("--scene TestBattleDemo", 90, "test_battle.png");
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    EXPECT_GT(DistinctColours(img), 300u) << "shaded, anti-aliased drawing, not flat boxes";

    // Where the scene puts things: the camera starts at its start point (else its lower-left bound).
    const Content::BattleSceneData& data = Content::TestBattleData();
    const Eng::Vec2 start = data.cameraStart.value_or(data.cameraMinBounds);
    const float ppu = kHeight / (2.0f * data.cameraSize);
    auto screenX = [&](float x) { return static_cast<int>(kWidth / 2.0f + (x - start.x) * ppu); };
    const int groundY = static_cast<int>(kHeight / 2.0f + (start.y - data.groundTopY) * ppu);

    const Rgb sky = At(img, kWidth / 2, 20);
    EXPECT_GT(sky.b, sky.r + 0.1f) << "blue sky at the top";
    EXPECT_GT(sky.b, 0.55f);
    const Rgb earth = At(img, kWidth / 2, std::min(kHeight - 5, groundY + 40));
    EXPECT_LT(Distance(earth, Eng::Color::Hex(0x5B4A32)), 0.12f) << "brown earth below the ground line";

    // Every player gun in view stands on the ground with dark steel parts (wheels, plates, barrels)
    // that nothing else of the backdrop has.
    int gunsSeen = 0;
    for (const auto& gun : data.allyGuns) {
        const int gx = screenX(gun.x);
        if (gx < 40 || gx > kWidth - 40) continue;
        int dark = 0;
        for (int y = groundY - 60; y < groundY; ++y)
            for (int x = gx - 40; x < gx + 40; ++x)
                if (At(img, x, y).luminance() < 0.22f) ++dark;
        EXPECT_GT(dark, 20) << gun.weapon << " at screen x " << gx;
        ++gunsSeen;
    }
    EXPECT_GE(gunsSeen, 2);
    int darkInOpenSky = 0;
    for (int y = 250; y < 300; ++y)
        for (int x = 100; x < 300; ++x)
            if (At(img, x, y).luminance() < 0.22f) ++darkInOpenSky;
    EXPECT_EQ(darkInOpenSky, 0) << "the dark check does not just find the backdrop";
}

TEST_F(DesktopScreenshotTest, TheSplashShowsTheEmblemAndTitleOnItsDarkField) {
    const Eng::RasterImage img = Shoot("", 75, "logo.png");
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    EXPECT_GT(DistinctColours(img), 60u);
    EXPECT_LT(Distance(At(img, 10, 10), Content::UiLook::kBackground), 0.05f) << "the dark field";
    // The emblem sits above the centre (its brass ring and star), the title below it.
    int brass = 0;
    for (int y = kHeight / 2 - 160; y < kHeight / 2 + 40; ++y)
        for (int x = kWidth / 2 - 100; x < kWidth / 2 + 100; ++x)
            if (Distance(At(img, x, y), Content::UiLook::kAccent) < 0.15f) ++brass;
    EXPECT_GT(brass, 2000) << "the emblem, faded in";
    int title = 0;
    for (int y = kHeight / 2 + 60; y < kHeight / 2 + 140; ++y)
        for (int x = kWidth / 2 - 300; x < kWidth / 2 + 300; ++x)
            if (Distance(At(img, x, y), Content::UiLook::kAccent) < 0.2f) ++title;
    EXPECT_GT(title, 1500) << "the title in brass letters";
}

TEST_F(DesktopScreenshotTest, ARunPastTheSplashShowsTheHomeMenuAndStoresTheSoundSettings) {
    // A player who has already seen the first-start intro, which would cover the menu.
    fs::create_directories(_data);
    std::ofstream(_data / "prefs.json") << "{\"IntroShown\":1}";
    const Eng::RasterImage img = Shoot("", 240, "home.png");
    ASSERT_EQ(img.width, kWidth);
    // The play button: a brass block in the menu on the right.
    int brass = 0;
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = kWidth / 2 + 100; x < kWidth; ++x)
            if (Distance(At(img, x, y), Content::UiLook::kAccent) < 0.1f) ++brass;
    EXPECT_GT(brass, 5000) << "the play button";
    // The run ended as a closed window does: the settings the sound manager wrote are on disk.
    std::ifstream prefs(_data / "prefs.json");
    const std::string stored((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("\"SMG_QV_SFX\""), std::string::npos) << stored;
}

} // namespace
