// One whole paint (OnDraw) into a memory target, for each mode, at two window sizes, beside the
// baseline it is measured against: one solid fill of the same target through the same CDC API;
// and the two in turn, with the paint's cost in fills as the counter `fills`. The window's own
// paint, from its paint event to Qt's back buffer, is measured in fills the same way.
// The painters run alone too, to show where a paint's time goes.
#include "bench/SideBySide.h"
#include "platform/ui/ViewWidget.h"
#include "render/CDapplixView.h"
#include "render/Painters.h"
#include "tests/support/ShownDocument.h"
#include "window/PictureMemory.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

const char* ModeName(int mode)
{
    return mode == MODE_NONE        ? "reset"
        : mode == MODE_DISTRIBUTION ? "histogram"
        : mode == MODE_LATTICE      ? "lattice"
                                    : "grid";
}

// A document in the given mode shown by a view of the given size, and a memory target of that size.
class Scene : public ShownDocument {
public:
    Scene(int width, int height, int mode) : ShownDocument(width, height, mode), width(width), height(height)
    {
        target.CreateCompatibleDC(nullptr);
        picture.CreateCompatibleBitmap(&target, width, height);
        pOld = target.SelectObject(&picture);
    }
    ~Scene() { target.SelectObject(pOld); }

    // The baseline: one solid fill of the whole target.
    void Fill()
    {
        target.FillSolidRect(0, 0, width, height, RGB(9, 80, 168));
        benchmark::DoNotOptimize(target.GetPixel(width / 2, height / 2));
    }

    const int width;
    const int height;
    CDC target;

private:
    CBitmap picture;
    CBitmap* pOld = nullptr;
};

void BM_Fill(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), MODE_NONE);
    for (auto _ : state)
        scene.Fill();
}

void BM_OnDraw(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) {
        scene.view.OnDraw(&scene.target);
        benchmark::DoNotOptimize(scene.target.GetPixel(scene.width / 2, scene.height / 2));
    }
    state.SetLabel(ModeName(static_cast<int>(state.range(2))));
}

// The whole paint and the fill in turn; the counter `fills` is the median paint over the median fill.
void BM_PaintInFills(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const auto paint = [&scene] {
        scene.view.OnDraw(&scene.target);
        benchmark::DoNotOptimize(scene.target.GetPixel(scene.width / 2, scene.height / 2));
    };
    const auto fill = [&scene] { scene.Fill(); };
    state.counters["fills"] = MedianRatio(state, paint, fill);
    state.SetLabel(ModeName(static_cast<int>(state.range(2))));
}

// The lattice's whole paint and the distribution's, in turn, each on a target of its own; the
// counter `histograms` is the median lattice paint over the median distribution paint.
void BM_LatticeInHistograms(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Scene lattice(width, height, MODE_LATTICE), histogram(width, height, MODE_DISTRIBUTION);
    const auto paint = [](Scene& scene) {
        return [&scene] {
            scene.view.OnDraw(&scene.target);
            benchmark::DoNotOptimize(scene.target.GetPixel(scene.width / 2, scene.height / 2));
        };
    };
    state.counters["histograms"] = MedianRatio(state, paint(lattice), paint(histogram));
}

// The same, each picture composed on a new surface, as an export composes it: no text laid out
// before.
void BM_LatticeInHistogramsFirstPaint(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Scene lattice(width, height, MODE_LATTICE), histogram(width, height, MODE_DISTRIBUTION);
    const auto paint = [](Scene& scene) {
        return [&scene] {
            CDC surface;
            surface.CreateCompatibleDC(&scene.target);
            CBitmap picture;
            picture.CreateCompatibleBitmap(&surface, scene.width, scene.height);
            CBitmap* old = surface.SelectObject(&picture);
            scene.view.DrawPicture(&surface, scene.width, scene.height);
            benchmark::DoNotOptimize(surface.GetPixel(scene.width / 2, scene.height / 2));
            surface.SelectObject(old);
        };
    };
    state.counters["histograms"] = MedianRatio(state, paint(lattice), paint(histogram));
}

// The window's paint: the paint event composes the picture, keeps it and draws it into Qt's back
// buffer; the fill is the memory target's, of the same size. While resizing, the window is one
// pixel narrower every other paint, as when its edge is dragged.
void BM_WindowPaintInFills(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(2));
    const bool resizing = state.range(3) != 0;
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), MODE_NONE);
    CDapplixDoc doc;
    ShowMode(doc, mode);
    auto view = std::make_unique<CDapplixView>();
    doc.AddView(view.get());
    ViewWidget window(std::move(view), nullptr);
    window.resize(scene.width, scene.height);
    window.show();
    QApplication::processEvents();

    int paints = 0;
    const auto paint = [&] {
        if (resizing)
            window.resize(scene.width - ++paints % 2, scene.height);
        window.repaint();
    };
    const auto fill = [&scene] { scene.Fill(); };
    state.counters["fills"] = MedianRatio(state, paint, fill);
    state.SetLabel(std::string(ModeName(mode)) + (resizing ? ", resizing" : ""));
    doc.RemoveView(window.GetView());
}

// One painter alone on the target, in the state the painters before it leave it in.
template <class Paint>
void RunPainter(benchmark::State& state, int mode, Paint paint)
{
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), mode);
    DrawBackground(scene.target, scene.width, scene.height);
    DrawCaption(scene.target, scene.doc, scene.view.m_font, scene.width, scene.height);
    for (auto _ : state) {
        paint(scene);
        benchmark::DoNotOptimize(scene.target.GetPixel(scene.width / 2, scene.height / 2));
    }
}

void BM_Background(benchmark::State& state)
{
    RunPainter(state, MODE_NONE, [](Scene& s) { DrawBackground(s.target, s.width, s.height); });
}

void BM_Caption(benchmark::State& state)
{
    RunPainter(state, MODE_NONE, [](Scene& s) { DrawCaption(s.target, s.doc, s.view.m_font, s.width, s.height); });
}

void BM_Histogram(benchmark::State& state)
{
    RunPainter(state, MODE_DISTRIBUTION, [](Scene& s) { DrawHistogram(s.target, s.doc, s.width, s.height); });
}

void BM_Grid(benchmark::State& state)
{
    RunPainter(
        state, MODE_COLORING, [](Scene& s) { DrawColoringGrid(s.target, s.doc, s.view.m_font, s.width, s.height); });
}

BENCHMARK(BM_Fill)->ArgNames({ "w", "h" })->Args({ 800, 600 })->Args({ 1920, 1080 })->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_OnDraw)
    ->ArgNames({ "w", "h", "mode" })
    ->ArgsProduct({ { 800 }, { 600 }, { MODE_NONE, MODE_DISTRIBUTION, MODE_COLORING, MODE_LATTICE } })
    ->ArgsProduct({ { 1920 }, { 1080 }, { MODE_NONE, MODE_DISTRIBUTION, MODE_COLORING } })
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_PaintInFills)
    ->ArgNames({ "w", "h", "mode" })
    ->ArgsProduct({ { 1920 }, { 1080 }, { MODE_NONE, MODE_DISTRIBUTION, MODE_COLORING } })
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_LatticeInHistograms)->ArgNames({ "w", "h" })->Args({ 800, 600 })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LatticeInHistogramsFirstPaint)->ArgNames({ "w", "h" })->Args({ 800, 600 })->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_WindowPaintInFills)
    ->ArgNames({ "w", "h", "mode", "resizing" })
    ->ArgsProduct({ { 1920 }, { 1080 }, { MODE_NONE, MODE_DISTRIBUTION, MODE_COLORING }, { 0 } })
    ->Args({ 1920, 1080, MODE_DISTRIBUTION, 1 })
    ->Args({ 3840, 2160, MODE_DISTRIBUTION, 1 })
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_Background)->ArgNames({ "w", "h" })->Args({ 1920, 1080 })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Caption)->ArgNames({ "w", "h" })->Args({ 1920, 1080 })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Histogram)->ArgNames({ "w", "h" })->Args({ 1920, 1080 })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Grid)->ArgNames({ "w", "h" })->Args({ 1920, 1080 })->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepPictureMemoryForTheNextPaint();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
