// The backup and restore passes over the device's SMS store, as a run of the
// backup feature makes them on its worker thread:
//   - backup: every Inbox message walked with its text and written as a
//     record of a new volume, which is written out when it is closed;
//   - restore: every record of that volume read back and recreated in an
//     emptied Inbox.
// Both in messages per second, with the rise of resident memory during the
// pass: one message or record is in memory at a time, so the rise stays flat
// whatever the folder size. The volume's key derivation (once per mount) is
// part of each pass, in time and in memory: its working memory is most of
// the rise, the same for every size.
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
#include "backup/BackupRecord.h"
#include "backup/BackupVolume.h"
#include "device/DeviceDirectory.h"
#include "mapi/TextMessages.h"
#include "messaging/SmsStore.h"

namespace {

using namespace nimbrel;

constexpr LPCWSTR VolumePath = u"\\bench.nbk";
constexpr LPCWSTR Password = u"Xo3fWj_aNcVt";

// A fresh device with `count` texts in the Inbox; removed when it goes.
class BenchDevice {
public:
    explicit BenchDevice(int count)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-bench-backup-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
        device::SetDirectory(path_);
        std::filesystem::create_directories(path_ / "fs");
        Fill(count);
    }
    ~BenchDevice()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;

    static void Fill(int count)
    {
        std::vector<mapi::NewTextMessage> texts;
        texts.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const std::u16string number = u"+1555010" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"1";
            const std::int64_t time = 1'780'000'000'000'000 + static_cast<std::int64_t>(i) * 60'000'000;
            const std::u16string text(40 + i % 120, static_cast<char16_t>(u'a' + i % 26));
            texts.push_back({mapi::FolderRole::Inbox, number, u"Ann Example", text, time, i % 3 != 0});
        }
        mapi::AddTextMessages(texts);
    }

private:
    std::filesystem::path path_;
};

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

// Peak resident memory is reset to the current value, so that a pass's own
// rise can be read afterwards.
long ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKiB("VmRSS");
}

struct Writing {
    BackupVolume* volume;
    int written = 0;
};

HRESULT WriteOne(const MessageRecord* record, void* context, DWORD*)
{
    auto* writing = static_cast<Writing*>(context);
    const HRESULT result = writing->volume->WriteRecord(*record);
    if (SUCCEEDED(result))
        ++writing->written;
    return result;
}

HRESULT Delete(const MessageRecord*, void*, DWORD*)
{
    return S_OK;
}

int Backup(SmsStore& store)
{
    BackupVolume volume;
    if (FAILED(volume.Open(VolumePath, BackupOperation::Backup, Password)))
        return -1;
    Writing writing{&volume};
    if (FAILED(store.EnumerateFolder(SmsFolder::Inbox, WriteOne, false, false, &writing)))
        return -1;
    return SUCCEEDED(volume.Close()) ? writing.written : -1;
}

void BM_Backup(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    BenchDevice device(size);
    SmsStore store(BenchSettings());
    if (FAILED(store.Open()))
        return state.SkipWithError("the store does not open");
    const long rssStart = ResetPeak();
    for (auto _ : state) {
        if (Backup(store) != size)
            return state.SkipWithError("the backup failed");
    }
    state.SetItemsProcessed(state.iterations() * size);
    state.counters["peak_rss_rise_MiB"] = static_cast<double>(StatusKiB("VmHWM") - rssStart) / 1024.0;
}
BENCHMARK(BM_Backup)->Arg(1'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Restore(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    BenchDevice device(size);
    SmsStore store(BenchSettings());
    if (FAILED(store.Open()) || Backup(store) != size)
        return state.SkipWithError("no backup to restore");
    long rise = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store.EnumerateFolder(SmsFolder::Inbox, Delete, true, true, nullptr);
        const long rssStart = ResetPeak();
        state.ResumeTiming();
        BackupVolume volume;
        if (FAILED(volume.Open(VolumePath, BackupOperation::Restore, Password)))
            return state.SkipWithError("the backup does not open");
        int restored = 0;
        volume.ReadRecords([&](const CEPROPVAL* properties, WORD count, bool&) {
            if (SUCCEEDED(RestoreRecord(properties, count, true, true, store)))
                ++restored;
        });
        if (restored != size)
            return state.SkipWithError("the restore failed");
        rise = std::max(rise, StatusKiB("VmHWM") - rssStart);
    }
    state.SetItemsProcessed(state.iterations() * size);
    state.counters["peak_rss_rise_MiB"] = static_cast<double>(rise) / 1024.0;
}
BENCHMARK(BM_Restore)->Arg(1'000)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
