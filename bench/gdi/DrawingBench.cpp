// The cost of what a paint does most: text in list items, fills, lines, and
// the metrics that layouts read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "device/Database.h"
#include "device/DeviceDirectory.h"
#include "display/Screen.h"
#include "gdi/Surface.h"
#include "windows.h"

namespace {

using namespace nimbrel;

// One iteration paints a complete highlighted item: background, bold title, a second line in the
// normal font and the separator.
void ListItem(benchmark::State& state)
{
    gdi::Surface surface(240, 320);
    HDC dc = gdi::CreateDeviceContext(&surface, POINT{0, 0}, RECT{0, 0, 240, 320}, nullptr);
    HFONT bold = CreateFontW(17, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"");
    HFONT normal = CreateFontW(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"");
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, bold);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (auto _ : state) {
        RECT bounds{0, 0, 240, 38};
        FillRect(dc, &bounds, GetSysColorBrush(COLOR_HIGHLIGHT));
        // The title sits at the bottom of the upper half and the second line at the top of the
        // lower one, so the two meet around the middle.
        RECT first{5, 0, 235, 19};
        SelectObject(dc, bold);
        DrawTextW(dc, u"Scheduled messages", -1, &first, DT_SINGLELINE | DT_BOTTOM | DT_END_ELLIPSIS | DT_NOPREFIX);
        RECT second{5, 20, 235, 39};
        SelectObject(dc, normal);
        DrawTextW(dc, u"Texts that go out at a set time, even with the program closed", -1, &second,
            DT_SINGLELINE | DT_TOP | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The fill stops before row 38, so the separator lies directly below it. LineTo leaves out
        // its end point, which makes the line cover columns 0 to 239.
        MoveToEx(dc, 0, 38, nullptr);
        LineTo(dc, 240, 38);
    }
    // The old font and pen go back first, because an object must not be deleted while it is
    // selected into a context.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    DeleteObject(bold);
    DeleteObject(normal);
    DeleteObject(pen);
    gdi::DestroyDeviceContext(dc);
}
BENCHMARK(ListItem);

void FullScreenFill(benchmark::State& state)
{
    gdi::Surface surface(480, 640);
    HDC dc = gdi::CreateDeviceContext(&surface, POINT{0, 0}, RECT{0, 0, 480, 640}, nullptr);
    const RECT all{0, 0, 480, 640};
    for (auto _ : state)
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    gdi::DestroyDeviceContext(dc);
}
BENCHMARK(FullScreenFill);

void SystemMetric(benchmark::State& state)
{
    // Keeps the otherwise unused result, and with it the call, from being optimized away.
    for (auto _ : state)
        benchmark::DoNotOptimize(GetSystemMetrics(SM_CXICON));
}
BENCHMARK(SystemMetric);

void ContextOnScreen(benchmark::State& state)
{
    gdi::Surface& screen = display::ScreenSurface();
    for (auto _ : state) {
        HDC dc = gdi::CreateDeviceContext(&screen, POINT{0, 20}, display::Layout().client, nullptr);
        gdi::DestroyDeviceContext(dc);
    }
}
BENCHMARK(ContextOnScreen);

void ScreenshotPng(benchmark::State& state)
{
    // Each iteration writes the same file, which goes with the device directory at the end of
    // main.
    const std::filesystem::path file = device::Directory() / "shot.png";
    display::DrawCaption(u"Nimbrel");
    for (auto _ : state)
        display::WritePng(file);
}
BENCHMARK(ScreenshotPng);

}  // namespace

// Written out instead of BENCHMARK_MAIN because the device directory must be set before any
// benchmark runs.
int main(int argc, char** argv)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    nimbrel::device::SetDirectory(pattern);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed before the directory is removed from under it.
    nimbrel::device::CloseConnection();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return 0;
}
