// RegisterWindowMessageW: ids from 0xC000 up, the same for a name (in any
// letter case) in every process of the device, kept in device.db.
#include <map>
#include <mutex>
#include <string>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "device/Database.h"
#include "device/DeviceDirectory.h"
#include "kernel/Unicode.h"
#include "user/ApiGuard.h"
#include "user/WindowClass.h"

namespace {

constexpr std::int64_t FirstRegisteredMessage = 0xC000;
constexpr std::int64_t LastRegisteredMessage = 0xFFFF;

// The UNIQUE folded column is what bars a second id for a name that differs only in case; name
// keeps the spelling that was registered first.
void EnsureMessageSchema()
{
    nimbrel::device::EnsureSchema("user", {"CREATE TABLE window_messages ("
                                           "id INTEGER PRIMARY KEY, name TEXT NOT NULL, folded TEXT NOT NULL UNIQUE)"});
}

// The mutex guards both other fields; ids hold only for the device whose generation is stored
// beside them.
struct Cache {
    std::mutex mutex;
    unsigned generation = 0;
    std::map<std::string, UINT> ids;  // by folded name
};

Cache& TheCache()
{
    // Never deleted, so a thread that registers a name while statics are being destroyed still
    // finds it.
    static auto* cache = new Cache;
    return *cache;
}

// Search, choice of the next id and insert share one transaction. A name that is found returns
// early, with nothing written to commit.
UINT LookUpOrAdd(const std::string& name, const std::string& folded)
{
    using namespace nimbrel::device;
    EnsureMessageSchema();
    Transaction transaction;
    Statement find("SELECT id FROM window_messages WHERE folded = ?1");
    find.Bind(1, folded);
    if (find.Step())
        return static_cast<UINT>(find.Int(0));
    Statement highest("SELECT MAX(id) FROM window_messages");
    highest.Step();
    // MAX over an empty table is NULL, which gives 0xC000; with 0xC004 as the highest id the next
    // is 0xC005.
    const std::int64_t next = highest.IsNull(0) ? FirstRegisteredMessage : highest.Int(0) + 1;
    if (next > LastRegisteredMessage) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    Statement insert("INSERT INTO window_messages (id, name, folded) VALUES (?1, ?2, ?3)");
    insert.Bind(1, next).Bind(2, name).Bind(3, folded).Run();
    transaction.Commit();
    return static_cast<UINT>(next);
}

}  // namespace

UINT WINAPI RegisterWindowMessageW(LPCWSTR name)
{
    using namespace nimbrel;
    return user::Guarded<UINT>(0, [&]() -> UINT {
        // The integer test comes before name[0] because an integer name is no pointer to
        // characters.
        if (!name || user::IsIntegerName(name) || !name[0]) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        const std::string utf8 = kernel::ToUtf8(name);
        const std::string folded = kernel::ToUtf8(kernel::FoldCase(std::u16string_view(name)));
        auto& cache = TheCache();
        std::lock_guard lock(cache.mutex);
        // After a device change the cached ids belong to another database and must be dropped
        // before the search.
        if (cache.generation != device::Generation()) {
            cache.ids.clear();
            cache.generation = device::Generation();
        }
        if (const auto it = cache.ids.find(folded); it != cache.ids.end())
            return it->second;
        const UINT id = LookUpOrAdd(utf8, folded);
        // A failed registration is not cached, so a later call tries again.
        if (id)
            cache.ids[folded] = id;
        return id;
    });
}
