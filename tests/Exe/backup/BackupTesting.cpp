/*
 * Moves messages between the store and a backup volume without the dialogs, and takes snapshots of
 * the store that tests can compare. WriteBackup lets the store enumerate a folder and passes each
 * message through WriteOne into the volume, with a Writing as the shared state of the two. The
 * fixture loads the resource library and opens the store before each test and undoes both
 * afterwards.
 */
#include "BackupTesting.h"

#include <ostream>

#include "app/AppGlobals.h"
#include "kernel/Unicode.h"

namespace nimbrel::test {

// GoogleTest calls this to show a SavedText when a comparison fails.
void PrintTo(const SavedText& text, std::ostream* out)
{
    *out << "{folder " << static_cast<int>(text.folder) << ", " << kernel::ToUtf8(text.number) << ", "
         << kernel::ToUtf8(text.recipientName) << ", \"" << kernel::ToUtf8(text.text) << "\", "
         << text.timeUtcMicros << ", read " << text.read << "}";
}

std::vector<SavedText> SavedTexts()
{
    std::vector<SavedText> saved;
    for (const SmsFolder folder : {SmsFolder::Inbox, SmsFolder::Sent}) {
        for (const auto& message : FolderTexts(folder)) {
            const bool inbox = folder == SmsFolder::Inbox;
            // The number is that of the other party: the sender in the Inbox, the recipient in
            // Sent. A missing time is saved as 0.
            saved.push_back({folder, inbox ? message.senderNumber : message.recipientNumber,
                message.recipientName, message.text, message.timeUtcMicros.value_or(0), message.read});
        }
    }
    return saved;
}

namespace {

struct Writing {
    BackupVolume* volume;
    HRESULT first = S_OK;
};

HRESULT WriteOne(const MessageRecord* record, void* context, DWORD*)
{
    auto* writing = static_cast<Writing*>(context);
    const HRESULT result = writing->volume->WriteRecord(*record);
    // Only the first failure is kept; later ones may merely follow from it.
    if (FAILED(result) && SUCCEEDED(writing->first))
        writing->first = result;
    return result;
}

}  // namespace

HRESULT WriteBackup(SmsStore& store, LPCWSTR path, bool inbox, bool sent, LPCWSTR password)
{
    BackupVolume volume;
    HRESULT result = volume.Open(path, BackupOperation::Backup, password);
    if (FAILED(result))
        return result;
    Writing writing{&volume};
    if (inbox)
        result = store.EnumerateFolder(SmsFolder::Inbox, WriteOne, false, false, &writing);
    if (SUCCEEDED(result) && sent)
        result = store.EnumerateFolder(SmsFolder::Sent, WriteOne, false, false, &writing);
    // The volume is closed whatever happened before. An enumeration failure is then reported
    // first, a write failure next, and the result of closing last.
    const HRESULT closed = volume.Close();
    if (FAILED(result))
        return result;
    if (FAILED(writing.first))
        return writing.first;
    return closed;
}

void BackupTest::SetUp()
{
    App.ResourceLibrary = LoadLibraryExW(u"NimbrelRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(App.ResourceLibrary, nullptr);
    std::filesystem::create_directories(device_.FileSystem() / "My Documents");
    ASSERT_EQ(store_.Open(), S_OK);
}

void BackupTest::TearDown()
{
    store_.Close();
    FreeLibrary(App.ResourceLibrary);
    // App is global and outlives the test, so it must not keep a freed handle.
    App.ResourceLibrary = nullptr;
}

std::filesystem::path BackupTest::HostPath(const std::u16string& name) const
{
    return device_.FileSystem() / "My Documents" / kernel::ToUtf8(name);
}

}  // namespace nimbrel::test
