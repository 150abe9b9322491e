// One whole paint (OnDraw) into a memory target, for each mode, at two window sizes.
#include "render/CDapplixView.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

void BM_OnDraw(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    CDapplixDoc doc;
    doc.SetClock([] { return std::uint64_t { 0 }; });
    doc.OnNewDocument();
    if (state.range(2) == MODE_DISTRIBUTION)
        doc.OnTaskRandomTest();
    else if (state.range(2) == MODE_COLORING)
        doc.OnTaskLasVegas();
    CDapplixView view;
    doc.AddView(&view);
    view.SetClientSize(width, height);

    CDC target;
    target.CreateCompatibleDC(nullptr);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&target, width, height);
    CBitmap* pOld = target.SelectObject(&picture);
    for (auto _ : state) {
        view.OnDraw(&target);
        benchmark::DoNotOptimize(target.GetPixel(width / 2, height / 2));
    }
    target.SelectObject(pOld);
    doc.RemoveView(&view);
    state.SetLabel(state.range(2) == MODE_NONE ? "reset" : state.range(2) == MODE_DISTRIBUTION ? "histogram" : "grid");
}

BENCHMARK(BM_OnDraw)
    ->ArgNames({ "w", "h", "mode" })
    ->ArgsProduct({ { 800 }, { 600 }, { MODE_NONE, MODE_DISTRIBUTION, MODE_COLORING } })
    ->ArgsProduct({ { 1920 }, { 1080 }, { MODE_NONE, MODE_DISTRIBUTION, MODE_COLORING } })
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
