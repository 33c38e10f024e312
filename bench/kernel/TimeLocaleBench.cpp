// The cost of the time and locale calls the program makes in loops: the
// statistics compare every contact name with CompareStringW and convert
// every message time to local time; lists format times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "device/Config.h"
#include "device/DeviceDirectory.h"
#include "windows.h"

namespace {

// A throwaway device for the run, removed at the end.
class BenchDevice {
public:
    BenchDevice()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        nimbrel::device::SetDirectory(path_);
        nimbrel::device::SetConfig("timezone", "Europe/Berlin");
    }
    ~BenchDevice()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }

private:
    std::filesystem::path path_;
};

BenchDevice& Device()
{
    static BenchDevice device;
    return device;
}

void CompareNamesIgnoringCase(benchmark::State& state)
{
    Device();
    for (auto _ : state)
        benchmark::DoNotOptimize(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, u"Anna Schmidt", -1,
                                                u"anna schmidt", -1));
}
BENCHMARK(CompareNamesIgnoringCase);

void MessageTimeToLocal(benchmark::State& state)
{
    Device();
    FILETIME utc{0x5A3C8000, 0x01DB5B4F};
    for (auto _ : state) {
        FILETIME local{};
        SYSTEMTIME fields{};
        FileTimeToLocalFileTime(&utc, &local);
        FileTimeToSystemTime(&local, &fields);
        benchmark::DoNotOptimize(fields);
        ++utc.dwLowDateTime;
    }
}
BENCHMARK(MessageTimeToLocal);

void FormatTimeWithoutSeconds(benchmark::State& state)
{
    Device();
    SYSTEMTIME time{2025, 3, 0, 7, 14, 5, 9, 0};
    WCHAR text[32];
    for (auto _ : state)
        benchmark::DoNotOptimize(GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, text, 32));
}
BENCHMARK(FormatTimeWithoutSeconds);

void ReadLocalTime(benchmark::State& state)
{
    Device();
    for (auto _ : state) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        benchmark::DoNotOptimize(now);
    }
}
BENCHMARK(ReadLocalTime);

}  // namespace

BENCHMARK_MAIN();
