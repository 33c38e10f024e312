/*
 * Keeps one process-wide map from handle values to shared modules, guarded by a single mutex. Add
 * and Program enter modules, Find hands out shared pointers that outlive a concurrent release, and
 * Release passes the last reference to its caller. Modules are opened and dropped outside the
 * lock, because either may run library code that calls back into the table.
 */
#include "kernel/ModuleTable.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "kernel/LoadedModule.h"
#include "kernel/ModulePath.h"

namespace nimbrel::kernel {
namespace {

struct Entry {
    std::shared_ptr<LoadedModule> module;
    unsigned references = 1;
};

// Data files are the same when their stored paths match. Libraries are compared by loader handle,
// since dlopen returns the same handle for a library that is already open, whatever name was used.
bool SameModule(const LoadedModule& a, const LoadedModule& b)
{
    if (a.GetKind() != b.GetKind())
        return false;
    if (a.GetKind() == LoadedModule::Kind::DataFile)
        return a.Path() == b.Path();
    return a.Library() == b.Library();
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

struct ModuleTable::State {
    std::mutex mutex;
    std::map<std::uintptr_t, Entry> modules;
    std::uintptr_t program = 0;
    // Module handles look like 64 KB aligned load addresses, far above the
    // kernel's handle numbers, and are never reused within a process.
    std::uintptr_t next = 0x7E0000000000;
};

ModuleTable::ModuleTable() : state_(new State) {}

ModuleTable& ModuleTable::Instance()
{
    static ModuleTable* table = new ModuleTable;  // used by static destructors of other areas
    return *table;
}

HMODULE ModuleTable::Program()
{
    auto& state = *state_;
    {
        std::lock_guard lock(state.mutex);
        if (state.program)
            return reinterpret_cast<HMODULE>(state.program);
    }
    // Opened without the lock, so two threads may both get here. The second check below lets the
    // first one win; the other's copy is destroyed on return, after the lock is released.
    auto program = LoadedModule::OpenProgram(ProgramPath());
    if (!program)
        return nullptr;
    std::lock_guard lock(state.mutex);
    if (state.program)
        return reinterpret_cast<HMODULE>(state.program);
    // Each handle advances the counter by 64 KB: 0x7E0000000000 is followed by 0x7E0000010000.
    // Values are not returned to the counter, so a stale handle cannot name a later module.
    state.program = state.next;
    state.next += 0x10000;
    state.modules[state.program] = Entry{std::move(program), 1};
    return reinterpret_cast<HMODULE>(state.program);
}

HMODULE ModuleTable::Add(std::unique_ptr<LoadedModule> candidate, bool& added)
{
    auto& state = *state_;
    std::unique_lock lock(state.mutex);
    for (auto& [value, entry] : state.modules) {
        if (SameModule(*entry.module, *candidate)) {
            ++entry.references;
            added = false;
            lock.unlock();
            // The candidate's own loader reference is dropped here, outside the lock.
            candidate.reset();
            return reinterpret_cast<HMODULE>(value);
        }
    }
    const std::uintptr_t value = state.next;
    state.next += 0x10000;
    state.modules[value] = Entry{std::move(candidate), 1};
    added = true;
    return reinterpret_cast<HMODULE>(value);
}

std::shared_ptr<LoadedModule> ModuleTable::Find(HMODULE module)
{
    auto& state = *state_;
    std::lock_guard lock(state.mutex);
    const auto it = state.modules.find(reinterpret_cast<std::uintptr_t>(module));
    return it == state.modules.end() ? nullptr : it->second.module;
}

bool ModuleTable::Release(HMODULE module, std::shared_ptr<LoadedModule>& removed)
{
    auto& state = *state_;
    std::lock_guard lock(state.mutex);
    const auto value = reinterpret_cast<std::uintptr_t>(module);
    const auto it = state.modules.find(value);
    if (it == state.modules.end())
        return false;
    // The program stays loaded for as long as it runs.
    if (value == state.program)
        return true;
    if (--it->second.references == 0) {
        // Moved out instead of destroyed here, so the caller can run the detach call and drop the
        // module after the lock is gone.
        removed = std::move(it->second.module);
        state.modules.erase(it);
    }
    return true;
}

HMODULE ModuleTable::FindByFileName(const std::string& fileName)
{
    auto& state = *state_;
    std::lock_guard lock(state.mutex);
    for (const auto& [value, entry] : state.modules) {
        // Data files are skipped, so a file loaded only for its resources is not found by name.
        // Among equal names the lowest handle, the earliest entered, wins.
        if (entry.module->GetKind() == LoadedModule::Kind::DataFile)
            continue;
        if (EqualNoCase(entry.module->Path().filename().string(), fileName))
            return reinterpret_cast<HMODULE>(value);
    }
    return nullptr;
}

}  // namespace nimbrel::kernel
