// What the backup suites share: a device with the program's resource library
// loaded (the folder names and the export header come from it), and backups
// written and read straight through BackupVolume.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Exe/messaging/MessagingTesting.h"
#include "backup/BackupVolume.h"

namespace nimbrel::test {

// A message as the tests compare them before and after a backup: what a
// restore must give back.
struct SavedText {
    SmsFolder folder;
    std::u16string number;
    std::u16string recipientName;
    std::u16string text;
    std::int64_t timeUtcMicros;
    bool read;

    bool operator==(const SavedText&) const = default;
};
void PrintTo(const SavedText& text, std::ostream* out);

// The Inbox and Sent texts of the store, newest first within each folder.
std::vector<SavedText> SavedTexts();

// Writes every message of the included folders into a new volume at the
// device path; the status of the first failure.
HRESULT WriteBackup(SmsStore& store, LPCWSTR path, bool inbox = true, bool sent = true, LPCWSTR password = u"pw");

class BackupTest : public MessagingTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The host path of a device path under \My Documents.
    std::filesystem::path HostPath(const std::u16string& name) const;

    SmsStore store_{settings_};
};

}  // namespace nimbrel::test
