// SmsStore's walks over the device's SMS store:
//   - the statistics walk: headers only, stopped after 100 messages, over
//     Sent folders of 1,000 and 100,000 texts; fetching one row at a time
//     makes its time the same for both sizes;
//   - the backup walk: every message with the full columns, in messages per
//     second, with the rise of resident memory during the walk (flat whatever
//     the folder size), next to one plain SQL query on device.db that reads
//     the same rows with their last recipient.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "device/Database.h"
#include "device/DeviceDirectory.h"
#include "mapi/Schema.h"
#include "mapi/TextMessages.h"
#include "messaging/SmsStore.h"

namespace {

using namespace nimbrel;

// A device with `count` texts in Sent (one recipient each) and as many in
// the Inbox, made once per size and removed at exit.
class BenchDevice {
public:
    explicit BenchDevice(int count)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-bench-messaging-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        Use();
        std::vector<mapi::NewTextMessage> texts;
        texts.reserve(static_cast<std::size_t>(count) * 2);
        for (int i = 0; i < count; ++i) {
            const std::u16string number = u"+1555010" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"1";
            const std::int64_t time = 1'780'000'000'000'000 + static_cast<std::int64_t>(i) * 60'000'000;
            const std::u16string text(40 + i % 120, static_cast<char16_t>(u'a' + i % 26));
            texts.push_back({mapi::FolderRole::Sent, number, u"Ann Example", text, time, true});
            texts.push_back({mapi::FolderRole::Inbox, number, u"Ann Example", text, time, i % 3 != 0});
        }
        mapi::AddTextMessages(texts);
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

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return 0;
}

struct WalkCount {
    int seen = 0;
    int stopAfter = 0;  // 0: never
    std::size_t textCharacters = 0;
};

HRESULT CountRecord(const MessageRecord* record, void* context, DWORD* stop)
{
    auto* count = static_cast<WalkCount*>(context);
    ++count->seen;
    if (record->text)
        count->textCharacters += wcslen(record->text);
    benchmark::DoNotOptimize(record->recipientNumber);
    if (count->stopAfter && count->seen >= count->stopAfter)
        *stop = 1;
    return S_OK;
}

void BM_HeadersOnlyStopAfter100(benchmark::State& state)
{
    UseDevice(static_cast<int>(state.range(0)));
    SmsStore store(BenchSettings());
    if (FAILED(store.Open()))
        return state.SkipWithError("the store does not open");
    for (auto _ : state) {
        WalkCount count{0, 100, 0};
        if (FAILED(store.EnumerateFolder(SmsFolder::Sent, CountRecord, true, false, &count)) || count.seen != 100)
            return state.SkipWithError("the walk failed");
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HeadersOnlyStopAfter100)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_FullWalk(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    UseDevice(size);
    SmsStore store(BenchSettings());
    if (FAILED(store.Open()))
        return state.SkipWithError("the store does not open");
    // Peak resident memory is reset to the current value, so that the walk's
    // own rise can be read afterwards.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long rssStart = StatusKiB("VmRSS");
    for (auto _ : state) {
        WalkCount count;
        if (FAILED(store.EnumerateFolder(SmsFolder::Sent, CountRecord, false, false, &count)) || count.seen != size)
            return state.SkipWithError("the walk failed");
    }
    state.SetItemsProcessed(state.iterations() * size);
    state.counters["peak_rss_rise_MiB"] = static_cast<double>(StatusKiB("VmHWM") - rssStart) / 1024.0;
}
BENCHMARK(BM_FullWalk)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows as the full walk, with their last recipient, in one query.
void BM_PlainSqlRead(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    UseDevice(size);
    const std::string sql =
        "SELECT m.delivery_time, m.sender_name, m.sender_email, m.id, m.subject, m.flags, "
        "(SELECT r.display_name FROM mapi_recipient r WHERE r.message = m.id ORDER BY r.row_id DESC LIMIT 1), "
        "(SELECT r.email FROM mapi_recipient r WHERE r.message = m.id ORDER BY r.row_id DESC LIMIT 1) "
        "FROM mapi_message m WHERE m.folder = " +
        std::to_string(mapi::FolderIdOf(mapi::SmsStoreId, mapi::FolderRole::Sent)) +
        " ORDER BY m.delivery_time DESC, m.id DESC";
    for (auto _ : state) {
        device::Statement select(sql);
        int rows = 0;
        std::size_t bytes = 0;
        while (select.Step()) {
            bytes += select.Text(4).size() + select.Text(7).size();
            ++rows;
        }
        benchmark::DoNotOptimize(bytes);
        if (rows != size)
            return state.SkipWithError("the query read another number of rows");
    }
    state.SetItemsProcessed(state.iterations() * size);
}
BENCHMARK(BM_PlainSqlRead)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
