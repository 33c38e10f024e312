// The change hook: observers hear of every successful value write or
// deletion, after it is committed, and of nothing else.
#include <gtest/gtest.h>

#include <thread>

#include "kernel/Unicode.h"
#include "registry/Registry.h"
#include "registry/RegistryObserver.h"
#include "RegistryTesting.h"

namespace nimbrel::test {
namespace {

using registry::Root;

// Registers an observer, makes changes through handles and through the handle-free functions, and
// compares the calls received with an exact list. The recorder's callback reads the changed value
// back on a second thread before noting it, so an entry also shows what was committed at that
// moment. Comparing whole vectors checks order and absence too: a refused write or a deleted key
// that was reported would add an entry.
struct Change {
    Root root;
    std::u16string path;
    std::u16string name;
    DWORD valueSeen;  // the value as another connection reads it, 0 when it cannot
    bool operator==(const Change&) const = default;
};

// GoogleTest prints mismatched entries with this; the root appears as its number.
std::ostream& operator<<(std::ostream& out, const Change& change)
{
    return out << static_cast<int>(change.root) << " " << kernel::ToUtf8(change.path) << " "
               << kernel::ToUtf8(change.name) << " " << change.valueSeen;
}

// The callback holds a pointer to this object, so the observer has to be removed before the object
// dies. The destructor sees to that, also when an ASSERT leaves the test early.
class RecordedChanges {
public:
    RecordedChanges()
        : id_(registry::AddRegistryObserver([this](Root root, std::u16string_view path, std::u16string_view name) {
              // Read on another thread, through another connection: it sees
              // only what is committed.
              DWORD seen = 0;
              // Joined at once, because the thread uses the callback's arguments and seen by
              // reference.
              std::thread([&] { registry::GetDword(root, path, name, seen); }).join();
              changes.push_back(Change{root, std::u16string(path), std::u16string(name), seen});
          }))
    {
    }
    ~RecordedChanges() { Stop(); }
    void Stop() { registry::RemoveRegistryObserver(id_); }

    // Declared before id_, so the vector already exists when the constructor registers the
    // callback that appends to it.
    std::vector<Change> changes;

private:
    registry::ObserverId id_;
};

TEST(RegistryObserver, HearsEachCommittedValueChangeWithTheStoredNames)
{
    TestKey test;
    ScopedKey key;
    ASSERT_EQ(RegCreateKeyExW(test.key.Get(), u"Hook", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Out(), nullptr),
        ERROR_SUCCESS);
    ScopedKey sameKeyOtherCase;
    // Opened under another spelling; changes through it must still be reported as Test\Hook and
    // Count.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"TEST\\hook", 0, KEY_ALL_ACCESS, sameKeyOtherCase.Out()), ERROR_SUCCESS);
    ScopedKey readOnly;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Test\\Hook", 0, KEY_READ, readOnly.Out()), ERROR_SUCCESS);

    RecordedChanges recorded;
    ASSERT_EQ(SetDwordValue(key.Get(), u"Count", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetDwordValue(sameKeyOtherCase.Get(), u"COUNT", 2), ERROR_SUCCESS);
    // KEY_READ does not include the right to set values, so nothing changes and nothing is
    // reported.
    ASSERT_EQ(SetDwordValue(readOnly.Get(), u"Count", 3), ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegDeleteValueW(key.Get(), u"Missing"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegDeleteValueW(key.Get(), u"count"), ERROR_SUCCESS);
    ASSERT_EQ(registry::SetDword(Root::LocalMachine, u"System\\State\\Phone", u"Missed Call Count", 4), ERROR_SUCCESS);
    ASSERT_EQ(registry::DeleteKey(Root::LocalMachine, u"System"), ERROR_SUCCESS);  // keys going away are not reported
    recorded.Stop();
    // Written after Stop, so a 5 in the list would mean the observer was still registered.
    ASSERT_EQ(SetDwordValue(key.Get(), u"Count", 5), ERROR_SUCCESS);

    const std::vector<Change> expected = {
        {Root::CurrentUser, u"Test\\Hook", u"Count", 1},
        {Root::CurrentUser, u"Test\\Hook", u"Count", 2},
        {Root::CurrentUser, u"Test\\Hook", u"Count", 0},
        {Root::LocalMachine, u"System\\State\\Phone", u"Missed Call Count", 4},
    };
    EXPECT_EQ(recorded.changes, expected);
}

}  // namespace
}  // namespace nimbrel::test
