// Cost of a screen's round trip through the stack (push of a cached template, pop, with the
// frames they wait) against copying and destroying the same template with one frame stepped.
#include "src/ui/screens/Screen.h"
#include "src/ui/screens/ScreenContainer.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

namespace UI = MorvaGames::Core::UINavigator;

constexpr const char* kKey = "bench_screen";
constexpr float kFrame = 1.0f / 60.0f;

// A screen with a dozen labelled rows, like a small menu.
void BuildScreen(Eng::GameObject& root) {
    // The cast relies on the root having been made with a RectTransform, which is why both
    // benchmarks register this builder through RegisterTemplateWith.
    root.transformAs<Eng::RectTransform>()->SetSizeDelta({1920, 1080});
    root.AddComponent<Eng::CanvasGroup>();
    root.AddComponent<UI::Screen>();
    for (int i = 0; i < 12; ++i) {
        Eng::GameObject* row = Eng::CreateUIObject("Row" + std::to_string(i), &root.transform());
        row->AddComponent<Eng::Image>();
        Eng::CreateUIObject("Label", &row->transform())->AddComponent<Eng::Text>()->SetText("Row");
    }
}

// Builds the canvas and the container that screens are placed in. BM_PlainCopy uses the returned
// transform as the parent of its copies; BM_ScreenPushPop ignores it, since Push and Pop are
// static and take no container.
Eng::Transform& MakeContainer() {
    Eng::GameObject* canvas = Eng::CreateUIObject("Canvas");
    canvas->AddComponent<Eng::Canvas>();
    Eng::GameObject* area = Eng::CreateUIObject("Screens", &canvas->transform());
    area->transformAs<Eng::RectTransform>()->SetSizeDelta({1920, 1080});
    area->AddComponent<UI::ScreenContainer>();
    return area->transform();
}

// Steps whole frames until the task is done, and none if it already is. There is no frame limit,
// so the task must be one that stepping this engine can finish.
template <class T>
void StepUntil(Eng::Engine& engine, const Eng::Task<T>& task) {
    while (!task.IsCompleted()) engine.Step(kFrame);
}

void BM_ScreenPushPop(benchmark::State& state) {
    Eng::Engine engine;
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kKey, &BuildScreen);
    MakeContainer();
    StepUntil(engine, UI::ScreenContainer::Push(kKey)); // bottom screen; the template is cached
    for (auto _ : state) {
        // Each task is finished before the next starts, so every iteration goes from one screen to
        // two and back, and the iterations stay comparable.
        StepUntil(engine, UI::ScreenContainer::Push(kKey));
        StepUntil(engine, UI::ScreenContainer::Pop());
    }
}

void BM_PlainCopy(benchmark::State& state) {
    Eng::Engine engine;
    Eng::Assets::RegisterTemplateWith<Eng::RectTransform>(kKey, &BuildScreen);
    Eng::Transform& parent = MakeContainer();
    // Fetched ahead of the loop so that only the copy, the destruction and the frame are timed.
    Eng::GameObject* templateObject = Eng::Assets::GetTemplate(kKey);
    for (auto _ : state) {
        Eng::Destroy(Eng::Instantiate(*templateObject, &parent));
        // Exactly one frame per iteration, whereas the push and pop loop steps as many as its
        // tasks wait for; the ratio therefore includes those extra frames.
        engine.Step(kFrame);
    }
}

BENCHMARK(BM_ScreenPushPop)->MinTime(0.1);
BENCHMARK(BM_PlainCopy)->MinTime(0.1);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, [](const BenchSupport::RatioReporter& reporter) {
        // These names have no size part because the benchmarks are registered without Arg; the
        // suffix follows from MinTime(0.1) and must change with it.
        if (auto r = reporter.Ratio("BM_ScreenPushPop/min_time:0.100", "BM_PlainCopy/min_time:0.100"))
            std::printf("screen push and pop / plain copy and destroy = %.1fx\n", *r);
    });
}
