// The handle table every area uses: handles are never given out twice, a
// removed or unknown handle is not found, and an object is let go only after
// the table is unlocked, so its destructor may use the table itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "kernel/HandleTable.h"

namespace nimbrel::test {
namespace {

struct Entry {
    std::function<void()> onDestroy;
    int value = 0;
    ~Entry()
    {
        if (onDestroy)
            onDestroy();
    }
};

using SharedTable = kernel::HandleTable<std::shared_ptr<Entry>>;
using OwnedTable = kernel::HandleTable<std::unique_ptr<Entry>>;

std::uintptr_t Value(void* handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

TEST(HandleTableTest, HandlesStepFromTheFirstAndAreNotReusedAfterRemoval)
{
    SharedTable table(0x1000, 4);
    void* first = table.Insert<void*>(std::make_shared<Entry>());
    ASSERT_TRUE(table.Remove(first));
    void* second = table.Insert<void*>(std::make_shared<Entry>());
    EXPECT_EQ(Value(first), 0x1000u);
    EXPECT_EQ(Value(second), 0x1004u);
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_NE(table.Find(second), nullptr);
    EXPECT_EQ(table.Remove(first), nullptr);
    EXPECT_EQ(table.Find(nullptr), nullptr);
}

TEST(HandleTableTest, WithReachesALiveObjectOnlyAndNamedSeesItsHandle)
{
    OwnedTable table(1, 1);
    void* named = nullptr;
    void* handle = table.Insert<void*>(std::make_unique<Entry>(), [&](void* given, Entry& entry) {
        named = given;
        entry.value = 7;
    });
    EXPECT_EQ(named, handle);
    int seen = 0;
    EXPECT_TRUE(table.With(handle, [&](Entry& entry) { seen = entry.value; }));
    EXPECT_EQ(seen, 7);
    EXPECT_FALSE(table.With(reinterpret_cast<void*>(Value(handle) + 1), [&](Entry&) { seen = -1; }));
    EXPECT_EQ(seen, 7);
}

TEST(HandleTableTest, AnObjectsDestructorMayUseTheTable)
{
    OwnedTable table(1, 1);
    void* inner = table.Insert<void*>(std::make_unique<Entry>());
    auto outer = std::make_unique<Entry>();
    outer->onDestroy = [&] { table.Remove(inner); };
    void* outerHandle = table.Insert<void*>(std::move(outer));
    EXPECT_TRUE(table.Remove(outerHandle));
    EXPECT_FALSE(table.With(inner, [](Entry&) {}));
}

}  // namespace
}  // namespace nimbrel::test
