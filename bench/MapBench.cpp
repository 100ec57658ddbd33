// Costs of the map core: painting one view, one load and one save through the archive,
// one export to disk, and a long stroke.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "framework/Archive.h"
#include "framework/MemoryFile.h"
#include "model/CTarnwellDoc.h"
#include "view/MapPainter.h"
#include "view/StrokeLogic.h"

namespace {

// The choice `which` gives 0 for a clear map, 1 for a full one and 2 for a checkerboard; any other
// value also leaves it clear. Cells are numbered row by row, so with 2, cell 0 (column 0, row 0)
// is set, cell 1 is not, and cell MAP_SIZE, at column 0 of row 1, is clear again.
CellMap Pattern(int which) {
    CellMap cells{};
    for (int n = 0; n < MAP_CELLS; ++n) {
        const int col = n % MAP_SIZE;
        const int row = n / MAP_SIZE;
        cells[static_cast<std::size_t>(n)] = which == 1 || (which == 2 && (col + row) % 2 == 0);
    }
    return cells;
}

// The floor of any painter: one pass over the view's pixels.
void BM_FillBaseline(benchmark::State& state) {
    PixelImage image(MAP_PIXELS, MAP_PIXELS);
    for (auto _ : state) {
        std::fill(image.GetBits(), image.GetBits() + MAP_PIXELS * MAP_PIXELS,
                  MapPainter::kClearColour);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillBaseline);

void BM_Paint(benchmark::State& state) {
    const CellMap cells = Pattern(static_cast<int>(state.range(0)));
    PixelImage image(MAP_PIXELS, MAP_PIXELS);
    for (auto _ : state) {
        MapPainter::Paint(cells, image);
        benchmark::ClobberMemory();
    }
}
// Runs the benchmark three times, with 0, 1 and 2 as the argument that Pattern receives.
BENCHMARK(BM_Paint)->ArgName("clear0_set1_checker2")->DenseRange(0, 2);

void BM_Save(benchmark::State& state) {
    CTarnwellDoc doc;
    doc.m_map = Pattern(2);
    for (auto _ : state) {
        // A new file and archive for each pass, so no save appends to the last one; their
        // construction is part of the measured time.
        fw::MemoryFile file;
        fw::Archive archive(file, fw::Archive::Mode::store);
        doc.Serialize(archive);
        archive.Close();
        benchmark::DoNotOptimize(file.GetBytes().data());
    }
}
BENCHMARK(BM_Save);

void BM_Load(benchmark::State& state) {
    // Built once outside the timed loop; making the MemoryFile from it is timed.
    const std::vector<std::uint8_t> bytes(MAP_CELLS, 1);
    CTarnwellDoc doc;
    for (auto _ : state) {
        fw::MemoryFile file(bytes);
        fw::Archive archive(file, fw::Archive::Mode::load);
        doc.Serialize(archive);
        archive.Close();
        benchmark::DoNotOptimize(doc.m_map.data());
    }
}
BENCHMARK(BM_Load);

void BM_FormatXml(benchmark::State& state) {
    CTarnwellDoc doc;
    doc.m_map = Pattern(2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.FormatXml());
    }
}
BENCHMARK(BM_FormatXml);

// One whole export: temporary file, write, sync, rename over the earlier export.
void BM_ExportXml(benchmark::State& state) {
    // mkdtemp overwrites the six X's in place, so the template must be a writable string, which
    // afterwards holds the real folder name.
    std::string folder =
        (std::filesystem::temp_directory_path() / "tarnwell-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    CTarnwellDoc doc;
    doc.m_map = Pattern(2);
    const std::string path = folder + "/map.xml";
    for (auto _ : state) {
        if (!doc.ExportXml(path)) {
            state.SkipWithError("export failed");
            // SkipWithError does not leave the loop by itself. A break, not a return, lets the
            // folder still be removed below.
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ExportXml)->Unit(benchmark::kMicrosecond);

// Stands in for the window around StrokeLogic: capture and default handling do nothing and repaint
// requests are only counted, so no window work enters the timing.
class NoSurroundings : public StrokeSurroundings {
  public:
    CTarnwellDoc* GetDocument() override { return &doc; }
    void SetCapture() override {}
    void ReleaseCapture() override {}
    void InvalidateRect(bool) override { ++invalidations; }
    void Default() override {}
    CTarnwellDoc doc;
    long invalidations = 0;
};

// 100,000 moves of one stroke, zigzagging over the map so that most of them enter a cell.
void BM_StrokeMoves(benchmark::State& state) {
    constexpr int kMoves = 100'000;
    NoSurroundings surroundings;
    StrokeLogic logic(surroundings);
    for (auto _ : state) {
        // Each pass is one whole stroke, but the document outlives it, so later strokes start from
        // the map the earlier ones left.
        logic.OnLButtonDown(0, {20, 20});
        for (int i = 0; i < kMoves; ++i) {
            // Both coordinates stay within -5 to 454. x advances by 7 and wraps, from 450 at i =
            // 65 to -3 at i = 66; y moves by 11 once every 61 moves, from -5 to 6 at i = 61.
            logic.OnMouseMove(0, {(i * 7) % 460 - 5, (i / 61 * 11) % 460 - 5});
        }
        logic.OnLButtonUp(0, {0, 0});
    }
    benchmark::DoNotOptimize(surroundings.invalidations);
    // Counts moves rather than strokes, so the reported rate is moves per second.
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(BM_StrokeMoves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
