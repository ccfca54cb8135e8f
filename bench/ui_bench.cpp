// One headless frame of a canvas holding a scrolling grid of N item cells: the canvas update and
// layout, the ray cast and dispatch of one pointer, the cells following the scroll, and the
// draw-list build of the null renderer. The recycling grid builds only the visible cells, so its
// frame should stay flat as N grows; the same grid with every cell built is the contrast.
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace Eng;

constexpr int kSizes[] = {100, 1000, 10000};
constexpr int kPerRow = 4;
const Vec2 kCell{180, 100};

GameObject* CellTemplate() {
    GameObject* cell = Assets::CreateTemplateWith<RectTransform>("cell");
    cell->transformAs<RectTransform>()->SetSizeDelta(kCell);
    cell->AddComponent<Image>();
    cell->AddComponent<Button>();
    GameObject* label = CreateUIObject("label", &cell->transform());
    auto* lrt = label->transformAs<RectTransform>();
    lrt->SetAnchors({0, 0}, {1, 1});
    lrt->SetSizeDelta({0, 0});
    auto* text = label->AddComponent<Text>();
    text->SetRaycastTarget(false);
    return cell;
}

// An 800 x 600 scroll view at the screen centre with its content.
ScrollRect* ScrollView() {
    GameObject* canvas = CreateUIObject("canvas");
    canvas->AddComponent<Canvas>();
    GameObject* view = CreateUIObject("scroll", &canvas->transform());
    view->transformAs<RectTransform>()->SetSizeDelta({800, 600});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->inertia = false;
    scroll->SetContent(CreateUIObject("content", view->transformAs<RectTransform>())->transformAs<RectTransform>());
    return scroll;
}

// A frame with a tap on the grid and the content moved by one row's worth.
void Frame(Engine& engine, ScrollRect& scroll, float& offset) {
    offset += 37;
    if (offset > scroll.maxScrollOffset().y) offset = 0;
    scroll.SetScrollOffset({0, offset});
    Input::QueuePointerDown(0, {900, 500});
    Input::QueuePointerUp(0, {900, 500});
    engine.Step(1.0f / 60.0f);
}

void BM_RecyclingGridFrame(benchmark::State& state) {
    Engine engine;
    ScrollRect* scroll = ScrollView();
    auto* list = scroll->gameObject().AddComponent<RecyclingListView>();
    list->cellTemplate = CellTemplate();
    list->cellsPerRow = kPerRow;
    list->cellSize = kCell;
    list->spacing = {10, 10};
    list->onBindCell = [](GameObject& cell, int index) {
        cell.GetComponentInChildren<Text>()->SetText("item " + std::to_string(index));
    };
    list->SetCount(static_cast<int>(state.range(0)));
    float offset = 0;
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) Frame(engine, *scroll, offset);
    state.counters["cells"] = list->CreatedCellCount();
    state.counters["drawn"] = static_cast<double>(RenderModule::Get().drawList().canvas.size());
}

void BM_FullGridFrame(benchmark::State& state) {
    Engine engine;
    ScrollRect* scroll = ScrollView();
    auto* grid = scroll->content()->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = kCell;
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = kPerRow;
    scroll->content()->gameObject().AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    GameObject* cell = CellTemplate();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* copy = Instantiate(*cell, scroll->content());
        copy->GetComponentInChildren<Text>()->SetText("item " + std::to_string(i));
    }
    float offset = 0;
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) Frame(engine, *scroll, offset);
    state.counters["cells"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_RecyclingGridFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(BM_FullGridFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(0.2);

} // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunWithRatios(argc, argv, [](const BenchSupport::RatioReporter& reporter) {
        auto name = [](const char* bench, int n) { return std::string(bench) + "/" + std::to_string(n) + "/min_time:0.200"; };
        for (int n : {1000, 10000}) {
            if (auto r = reporter.Ratio(name("BM_RecyclingGridFrame", n), name("BM_RecyclingGridFrame", 100)))
                std::printf("recycling grid frame, %d items / 100 items = %.2fx\n", n, *r);
            if (auto r = reporter.Ratio(name("BM_FullGridFrame", n), name("BM_FullGridFrame", 100)))
                std::printf("fully built grid frame, %d items / 100 items = %.2fx\n", n, *r);
        }
        for (int n : kSizes)
            if (auto r = reporter.Ratio(name("BM_FullGridFrame", n), name("BM_RecyclingGridFrame", n)))
                std::printf("fully built / recycling grid frame (%d items) = %.1fx\n", n, *r);
    });
}
