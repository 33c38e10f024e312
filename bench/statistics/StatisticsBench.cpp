// The statistics count over Inbox folders of 1,000 and 100,000 texts, one
// text a minute back from now: for the default range (the last seven days,
// about 10,000 texts of the larger folder, all of the smaller one) and for
// one day (today only). The walk stops at the first text older than the
// range, so the time follows the texts of the range, not the folder size.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "device/Clock.h"
#include "device/DeviceDirectory.h"
#include "mapi/TextMessages.h"
#include "statistics/MessageStatistics.h"

namespace {

using namespace nimbrel;

constexpr std::int64_t MicrosPerMinute = 60'000'000;
// Names of the made-up senders: twenty contacts.
constexpr int ContactCount = 20;

class BenchDevice {
public:
    explicit BenchDevice(int count)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-bench-statistics-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        Use();
        now_ = device::NowMicros();
        std::vector<mapi::NewTextMessage> texts;
        texts.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const int contact = i % ContactCount;
            const std::u16string number = u"+155501001" + std::u16string(1, static_cast<char16_t>(u'A' + contact));
            const std::u16string name = u"Contact " + std::u16string(1, static_cast<char16_t>(u'A' + contact));
            texts.push_back({mapi::FolderRole::Inbox, number, name, u"text", now_ - i * MicrosPerMinute, true});
        }
        mapi::AddTextMessages(texts);
        device::SetClock(now_);
        device::FreezeClock();
    }
    ~BenchDevice()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    void Use() const { device::SetDirectory(path_); }

private:
    std::filesystem::path path_;
    std::int64_t now_ = 0;
};

void UseDevice(int count)
{
    static std::map<int, std::unique_ptr<BenchDevice>> devices;
    auto& device = devices[count];
    if (!device)
        device = std::make_unique<BenchDevice>(count);
    device->Use();
}

const Settings& BenchSettings()
{
    static Settings settings;
    return settings;
}

void Count(benchmark::State& state, bool today)
{
    UseDevice(static_cast<int>(state.range(0)));
    MessageStatistics statistics(BenchSettings());
    if (FAILED(statistics.LoadLabels()))
        return state.SkipWithError("the labels or the store do not load");
    if (today)
        statistics.SetRange(statistics.To(), statistics.To());
    for (auto _ : state) {
        if (FAILED(statistics.Compute(SmsFolder::Inbox)))
            return state.SkipWithError("the count failed");
        benchmark::DoNotOptimize(statistics.Total());
    }
    state.counters["counted"] = statistics.Total();
    state.SetItemsProcessed(state.iterations() * statistics.Total());
}

void BM_CountLastSevenDays(benchmark::State& state)
{
    Count(state, false);
}
BENCHMARK(BM_CountLastSevenDays)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_CountToday(benchmark::State& state)
{
    Count(state, true);
}
BENCHMARK(BM_CountToday)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
