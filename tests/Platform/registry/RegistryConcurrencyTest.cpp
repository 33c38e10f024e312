// Two processes writing the same key at once lose nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "device/Database.h"
#include "RegistryTesting.h"

namespace nimbrel::test {
namespace {

constexpr int Processes = 2;
constexpr int ValuesPerProcess = 250;
constexpr int Subkeys = 5;

std::u16string ValueName(int process, int index)
{
    const std::string name = "p" + std::to_string(process) + "_" + std::to_string(index);
    return std::u16string(name.begin(), name.end());
}

// Waits for the start signal, then creates the shared key and its subkeys
// (racing the other writer) and writes its own values. Exit code 0 when every
// call succeeded.
int Writer(int process, int startPipe)
{
    device::CloseConnection();  // the parent's connection is not ours to use
    char signal = 0;
    if (read(startPipe, &signal, 1) != 0)
        return 2;
    ScopedKey key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Out(), nullptr))
        return 1;
    for (int i = 0; i < ValuesPerProcess; ++i) {
        const DWORD data = static_cast<DWORD>(process * 100000 + i);
        if (SetDwordValue(key.Get(), ValueName(process, i).c_str(), data) != ERROR_SUCCESS)
            return 1;
        ScopedKey subkey;
        const std::u16string subkeyName = u"Sub" + std::u16string(1, static_cast<char16_t>(u'0' + i % Subkeys));
        if (RegCreateKeyExW(key.Get(), subkeyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, subkey.Out(), nullptr))
            return 1;
    }
    return 0;
}

TEST(RegistryConcurrency, TwoProcessesWritingAtOnceLoseNothing)
{
    TempDevice device;  // not opened here: the two writers also create device.db at once
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < Processes; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(start[1]);
            _exit(Writer(p, start[0]));
        }
        children.push_back(child);
    }
    close(start[0]);
    close(start[1]);  // both writers start now
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    ScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Shared", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    DWORD subkeys = 0, values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                  nullptr, nullptr, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(subkeys, static_cast<DWORD>(Subkeys));
    EXPECT_EQ(values, static_cast<DWORD>(Processes * ValuesPerProcess));
    for (int p = 0; p < Processes; ++p) {
        for (int i = 0; i < ValuesPerProcess; ++i) {
            DWORD data = 0, size = sizeof(data);
            ASSERT_EQ(RegQueryValueExW(key.Get(), ValueName(p, i).c_str(), nullptr, nullptr,
                          reinterpret_cast<BYTE*>(&data), &size),
                ERROR_SUCCESS);
            EXPECT_EQ(data, static_cast<DWORD>(p * 100000 + i));
        }
    }
}

}  // namespace
}  // namespace nimbrel::test
