/*
 * Opens the resource file of a loaded module and keeps a table of the modules it did this for, so
 * that a bare pointer can later be matched to the resource around it. ModuleResourceFile fills the
 * table; ResourceBytesFrom and DialogIdAt search it through EntryHolding, so a pointer into a
 * module that was not opened here is not found. One mutex guards the table. KeyFromName stands
 * apart and turns API names into lookup keys.
 */
#include "resources/ModuleResourceFile.h"

#include <mutex>
#include <vector>

#include "kernel/Module.h"
#include "resources/Templates.h"
#include "windows.h"

namespace nimbrel::resources {

namespace {

struct KnownModule {
    HMODULE module;
    std::span<const std::uint8_t> bytes;
};

// Modules whose resources were handed out. Small: the program, its resource
// library and a few code libraries.
struct KnownModules {
    std::mutex mutex;
    std::vector<KnownModule> modules;
};

KnownModules& Known()
{
    // Never deleted, so a call made while static objects are being destroyed still finds a live
    // mutex.
    static auto* known = new KnownModules;  // used until the process ends
    return *known;
}

void Remember(HMODULE module, std::span<const std::uint8_t> bytes)
{
    auto& known = Known();
    std::lock_guard lock(known.mutex);
    for (auto& entry : known.modules) {
        if (entry.module == module) {
            // There is one entry per handle; a handle value used again for another module gets the
            // new bytes.
            entry.bytes = bytes;
            return;
        }
    }
    known.modules.push_back(KnownModule{module, bytes});
}

}  // namespace

std::optional<ResourceFile> ModuleResourceFile(HMODULE module)
{
    if (!module)
        module = GetModuleHandleW(nullptr);
    if (!module || !kernel::IsModule(module)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return std::nullopt;
    }
    const auto bytes = kernel::ModuleResources(module);
    auto file = ResourceFile::Open(bytes);
    if (!file) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return std::nullopt;
    }
    Remember(module, bytes);
    return file;
}

std::optional<ResourceKey> KeyFromName(LPCWSTR name)
{
    if (!name)
        return std::nullopt;
    // A value that fits in 16 bits is a number and must not be read as a pointer to text.
    if (IS_INTRESOURCE(name)) {
        const auto id = static_cast<std::uint16_t>(reinterpret_cast<ULONG_PTR>(name));
        return ResourceKey::Number(id);
    }
    std::u16string text(name);
    if (text.empty())
        return std::nullopt;
    // At most five digits follow the sign, so value cannot overflow. "#123" gives the number 123,
    // while "#0", "#70000" and "#12a" fall through and become text names.
    if (text[0] == u'#' && text.size() > 1 && text.size() <= 6) {
        std::uint32_t value = 0;
        bool digits = true;
        for (std::size_t i = 1; i < text.size(); ++i) {
            digits = digits && text[i] >= u'0' && text[i] <= u'9';
            value = value * 10 + (text[i] - u'0');
        }
        if (digits && value >= 1 && value <= 0xFFFF)
            return ResourceKey::Number(static_cast<std::uint16_t>(value));
    }
    return ResourceKey::Text(std::move(text));
}

namespace {

struct HeldEntry {
    ResourceFile file;
    std::size_t index;
};

// The loaded resource whose data holds p.
std::optional<HeldEntry> EntryHolding(const void* p)
{
    if (!p)
        return std::nullopt;
    auto& known = Known();
    std::lock_guard lock(known.mutex);
    for (auto it = known.modules.begin(); it != known.modules.end();) {
        // A freed module's bytes are gone; its entry goes with them before
        // anything is read through it.
        if (!kernel::IsModule(it->module)) {
            it = known.modules.erase(it);
            continue;
        }
        // Asked for again on each search, since the handle may by now belong to a different module
        // than the one remembered.
        it->bytes = kernel::ModuleResources(it->module);
        const auto start = reinterpret_cast<std::uintptr_t>(it->bytes.data());
        const auto address = reinterpret_cast<std::uintptr_t>(p);
        if (address >= start && address < start + it->bytes.size()) {
            auto file = ResourceFile::Open(it->bytes);
            if (!file)
                return std::nullopt;
            const auto index = file->EntryHolding(p);
            if (!index)
                return std::nullopt;
            return HeldEntry{*file, *index};
        }
        ++it;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> ResourceBytesFrom(const void* p)
{
    const auto held = EntryHolding(p);
    if (!held)
        return std::nullopt;
    const auto data = held->file.Entry(held->index).data;
    // With 100 bytes of data and p 30 bytes in, this gives 70. It is at least 1, because the end
    // address does not count as held.
    return reinterpret_cast<std::uintptr_t>(data.data()) + data.size() - reinterpret_cast<std::uintptr_t>(p);
}

WORD DialogIdAt(const void* p)
{
    const auto held = EntryHolding(p);
    if (!held)
        return 0;
    const ResourceEntry entry = held->file.Entry(held->index);
    // Only the first byte of a dialog with a numeric name qualifies. 0 can mean none because
    // stored numbers start at 1.
    if (entry.data.data() != p || entry.type != kTypeDialog || (entry.name & kNameFlag))
        return 0;
    return static_cast<WORD>(entry.name);
}

}  // namespace nimbrel::resources
