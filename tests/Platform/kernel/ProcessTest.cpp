// CreateProcessW with the probe program: the command line arrives unchanged
// as the one argument, the child works on the same device, and its handles
// give its exit code.
#include <gtest/gtest.h>

#include "windows.h"

#include "HostFile.h"
#include "kernel/Unicode.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// In milliseconds. It is shorter than the 60 seconds the probe sleeps on "block", so a termination
// that did not work shows up as a timed-out wait and not as a normal exit.
constexpr DWORD Bound = 30000;

std::u16string ProbePath()
{
    return kernel::FromUtf8((BinDirectory() / "kernel-process-probe").string());
}

std::u16string ReadUtf16(const std::filesystem::path& path)
{
    const std::string bytes = ReadHostFile(path);
    // Halving drops an odd last byte. The bytes are copied as they are, in the host's byte order,
    // with no check for a byte order mark.
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

// Owns both handles and closes them even when an ASSERT leaves the test early. Null handles are
// skipped, so a start that failed needs no special care. Pass it by reference: a copy would close
// the same handles twice.
struct Started {
    PROCESS_INFORMATION info{};
    ~Started()
    {
        if (info.hProcess)
            CloseHandle(info.hProcess);
        if (info.hThread)
            CloseHandle(info.hThread);
    }
};

// The command line is taken by value because CreateProcessW wants a writable buffer, and the
// caller's text must stay intact for later comparison.
BOOL Start(const std::u16string& application, std::u16string commandLine, Started& started)
{
    return CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
        nullptr, &started.info);
}

struct CommandLineCase {
    std::string name;
    std::u16string commandLine;
};

class ProcessCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {
protected:
    TempDevice device_;
};

TEST_P(ProcessCommandLineTest, ArrivesUnchangedAndTheExitCodeComesBack)
{
    const auto& c = GetParam();
    Started started;
    ASSERT_TRUE(Start(ProbePath(), c.commandLine, started)) << GetLastError();
    EXPECT_NE(started.info.dwProcessId, GetCurrentProcessId());
    ASSERT_EQ(WaitForSingleObject(started.info.hProcess, Bound), WAIT_OBJECT_0);
    // Starts at a value that no case expects, so a call that left it alone would fail the
    // comparison.
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(started.info.hProcess, &code));
    // The probe exits with the length it received: 12 for "AppRunAtTime", 13 with the leading
    // blank. Keep new cases shorter than 255 characters, as 255 is the probe's code for a file it
    // could not create.
    EXPECT_EQ(code, c.commandLine.size());
    // The main thread's handle ends with the process.
    EXPECT_EQ(WaitForSingleObject(started.info.hThread, Bound), WAIT_OBJECT_0);
    EXPECT_EQ(ReadUtf16(device_.FileSystem() / "probe.txt"), c.commandLine + u"\ninstance=program");
}

// The cases aim at ways a command line could be altered: blanks trimmed or merged, quotes and
// backslashes consumed, $HOME expanded, or letters outside ASCII lost.
INSTANTIATE_TEST_SUITE_P(CommandLines, ProcessCommandLineTest,
    ::testing::Values(CommandLineCase{"empty", u""}, CommandLineCase{"wake up", u"AppRunAtTime"},
        CommandLineCase{"leading blank", u" AppRunAtTime"},
        CommandLineCase{"blanks inside", u"x Nimbrel.MissedCalls  two"},
        CommandLineCase{"quotes and letters", u"\"Gr\u00FC\u00DFe\" 'a' \\ $HOME;"}),
    NameOfCase());

TEST(Process, IsFoundByItsFileNameAlsoInQuotesAndCanBeTerminated)
{
    TempDevice device;
    Started started;
    // The name is in quotes and has no directory, unlike the full path from ProbePath.
    ASSERT_TRUE(Start(u"\"kernel-process-probe\"", u"block", started)) << GetLastError();
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(started.info.hProcess, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    // A timeout of 0 only asks for the state, and a timeout result means that the process is still
    // running.
    EXPECT_EQ(WaitForSingleObject(started.info.hProcess, 0), WAIT_TIMEOUT);

    EXPECT_TRUE(TerminateProcess(started.info.hProcess, 42));
    // The exit code is read only after this wait, since termination may not be complete when
    // TerminateProcess returns.
    ASSERT_EQ(WaitForSingleObject(started.info.hProcess, Bound), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(started.info.hProcess, &code));
    EXPECT_EQ(code, 42u);
    // The process has already ended, so a second termination is refused although the handle is
    // still open.
    EXPECT_FALSE(TerminateProcess(started.info.hProcess, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

struct RefusedCase {
    std::string name;
    const char16_t* application;
    DWORD error;
};

class ProcessRefusedTest : public ::testing::TestWithParam<RefusedCase> {
protected:
    TempDevice device_;
};

TEST_P(ProcessRefusedTest, StartsNothing)
{
    std::u16string commandLine = u"x";
    PROCESS_INFORMATION info{};
    EXPECT_FALSE(CreateProcessW(GetParam().application, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
        nullptr, nullptr, &info));
    EXPECT_EQ(GetLastError(), GetParam().error);
    // A refused start leaves the handle null, so there is nothing to close here.
    EXPECT_EQ(info.hProcess, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Applications, ProcessRefusedTest,
    ::testing::Values(RefusedCase{"host program outside the device", u"/bin/sh", ERROR_ACCESS_DENIED},
        RefusedCase{"missing program", u"no-such-program", ERROR_FILE_NOT_FOUND},
        RefusedCase{"no name", nullptr, ERROR_INVALID_PARAMETER}),
    NameOfCase());

TEST(ProcessHandles, WrongHandlesAreRefused)
{
    // An event is a valid handle of the wrong kind, and null is no handle at all; both must give
    // the same error.
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeProcess(event, &code));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(TerminateProcess(nullptr, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(event);
}

}  // namespace
}  // namespace nimbrel::test
