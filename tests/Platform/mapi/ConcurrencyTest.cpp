// The program's store API in this process and `nimbrel-device sms receive`
// in another, at the same time: every text that arrives is walked exactly
// once by a walk that deletes what it read, and every text the program
// sends is logged and moved once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "MapiTesting.h"
#include "device/Database.h"
#include "mapi/Transport.h"

namespace nimbrel::test {
namespace {

constexpr int Received = 15;

// The other process: waits for the start, then receives its texts one by one.
int Receiver(int startPipe)
{
    char signal = 0;
    if (read(startPipe, &signal, 1) != 0)
        return 2;
    for (int i = 0; i < Received; ++i) {
        std::string output;  // the ids it prints are not this test's output
        if (RunProgram("nimbrel-device", {"sms", "receive", "--from", "+15550100101", "--text", "r" + std::to_string(i)}, &output) != 0)
            return 1;
    }
    return 0;
}

void Drain(SmsSession& store, std::multiset<std::u16string>& seen)
{
    std::vector<Walked> messages;
    WalkOptions options;
    options.deleteAfter = true;
    ASSERT_EQ(Walk(store, Kind::Inbox, messages, options), S_OK);
    for (const auto& message : messages)
        seen.insert(message.text);
}

TEST(StoreConcurrency, AWalkThatDeletesAndTextsArrivingFromAnotherProcessLoseNothing)
{
    TempDevice device;
    {
        SmsSession ready;  // the tables exist before the two start
        ASSERT_EQ(ready.result, S_OK);
    }
    device::CloseConnection();
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(start[1]);
        _exit(Receiver(start[0]));
    }
    close(start[0]);
    close(start[1]);

    // Sends and drains for as long as the other process receives.
    SmsSession store;
    ASSERT_EQ(store.result, S_OK);
    std::multiset<std::u16string> seen;
    std::size_t sentCount = 0;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        ASSERT_EQ(SendText(store, u"Ann", u"+15550100102", u"sent"), S_OK);
        ++sentCount;
        Drain(store, seen);
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    Drain(store, seen);

    std::multiset<std::u16string> expected;
    for (int i = 0; i < Received; ++i) {
        const std::string text = "r" + std::to_string(i);
        expected.insert(std::u16string(text.begin(), text.end()));
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(mapi::ListSentTexts().size(), sentCount);
    std::vector<Walked> sent;
    ASSERT_EQ(Walk(store, Kind::Sent, sent), S_OK);
    EXPECT_EQ(sent.size(), sentCount);
}

}  // namespace
}  // namespace nimbrel::test
