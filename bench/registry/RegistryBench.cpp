// The registry's cost per call: a start-up reads a dozen settings one by one,
// the group and scheduled lists enumerate their subkeys, and every save writes
// each value in its own transaction.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "windows.h"

#include "device/Database.h"
#include "device/DeviceDirectory.h"

namespace {

// A device directory of its own for the run, removed at the end.
class BenchDevice {
public:
    BenchDevice()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
        nimbrel::device::SetDirectory(path_);
    }
    ~BenchDevice()
    {
        nimbrel::device::CloseConnection();
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }

private:
    std::filesystem::path path_;
};

HKEY CreateKey(const WCHAR* path)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

void SetDword(benchmark::State& state)
{
    BenchDevice device;
    const HKEY key = CreateKey(u"Software\\Bench");
    DWORD value = 0;
    for (auto _ : state) {
        ++value;
        benchmark::DoNotOptimize(
            RegSetValueExW(key, u"ARWarn", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)));
    }
    RegCloseKey(key);
}
BENCHMARK(SetDword);

void QueryDword(benchmark::State& state)
{
    BenchDevice device;
    const HKEY key = CreateKey(u"Software\\Bench");
    DWORD value = 10;
    RegSetValueExW(key, u"ARWarn", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    for (auto _ : state) {
        DWORD size = sizeof(value);
        benchmark::DoNotOptimize(RegQueryValueExW(key, u"ARWarn", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
    }
    RegCloseKey(key);
}
BENCHMARK(QueryDword);

// Opening a key and enumerating all of its subkeys by index, as the group
// list does on every reload.
void EnumerateSubkeys(benchmark::State& state)
{
    BenchDevice device;
    const HKEY groups = CreateKey(u"Software\\Bench\\Groups");
    for (int i = 0; i < state.range(0); ++i) {
        HKEY group = nullptr;
        const std::string name = "{group-" + std::to_string(i) + "}";
        const std::u16string wide(name.begin(), name.end());
        RegCreateKeyExW(groups, wide.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &group, nullptr);
        RegCloseKey(group);
    }
    for (auto _ : state) {
        HKEY key = nullptr;
        RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Bench\\Groups", 0, KEY_READ, &key);
        WCHAR name[39];
        DWORD length = 39;
        for (DWORD index = 0; RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
             ERROR_NO_MORE_ITEMS;
             ++index)
            length = 39;
        RegCloseKey(key);
    }
    RegCloseKey(groups);
}
BENCHMARK(EnumerateSubkeys)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
