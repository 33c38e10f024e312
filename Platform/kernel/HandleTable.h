// A process-wide table of objects reached by handle, for every area that
// hands out handles (kernel objects, drawing objects, image lists, telephony
// sessions). The value a caller holds is only a number looked up here, so a
// stale, made-up or deleted handle is refused instead of being dereferenced.
// Handle values never repeat within a process. Every function is safe from
// any thread.
#pragma once

#include <concepts>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace nimbrel::kernel {

// Holder is how the table owns its objects: a std::shared_ptr where callers
// may keep an object after its handle is gone (Find), a std::unique_ptr where
// an object is reached only while the table is locked (With).
template <typename Holder>
class HandleTable {
public:
    using Object = typename Holder::element_type;

    // The first handle value and the distance between two. Each area keeps
    // its values apart from the others', so that a handle of one kind passed
    // for another is not found.
    HandleTable(std::uintptr_t first, std::uintptr_t step) : next_(first), step_(step) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Enters an object and returns its new handle.
    template <typename Handle>
    Handle Insert(Holder object)
    {
        return Insert<Handle>(std::move(object), [](Handle, Object&) {});
    }

    // The same, and `named(handle, object)` tells the object its handle
    // before anyone can look it up.
    template <typename Handle, typename Named>
    Handle Insert(Holder object, Named&& named)
    {
        std::lock_guard lock(mutex_);
        const std::uintptr_t value = next_;
        next_ += step_;
        const Handle handle = reinterpret_cast<Handle>(value);
        named(handle, *object);
        objects_.emplace(value, std::move(object));
        return handle;
    }

    // The object behind a handle, or null for a handle that is not in the table.
    Holder Find(const void* handle) const
        requires std::copy_constructible<Holder>
    {
        std::lock_guard lock(mutex_);
        const auto found = objects_.find(Key(handle));
        return found == objects_.end() ? nullptr : found->second;
    }

    // Runs `work(object)` while the table is locked, so the object cannot be
    // removed meanwhile; false for a handle that is not in the table.
    template <typename Work>
    bool With(const void* handle, Work&& work) const
    {
        std::lock_guard lock(mutex_);
        const auto found = objects_.find(Key(handle));
        if (found == objects_.end())
            return false;
        work(*found->second);
        return true;
    }

    // Takes an object out of the table and hands it over, or null for a
    // handle that was not there. The caller lets it go after the table is
    // unlocked: an object's destructor may use the table again.
    Holder Remove(const void* handle)
    {
        std::lock_guard lock(mutex_);
        const auto found = objects_.find(Key(handle));
        if (found == objects_.end())
            return nullptr;
        Holder removed = std::move(found->second);
        objects_.erase(found);
        return removed;
    }

private:
    static std::uintptr_t Key(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

    mutable std::mutex mutex_;
    std::unordered_map<std::uintptr_t, Holder> objects_;
    std::uintptr_t next_;
    const std::uintptr_t step_;
};

}  // namespace nimbrel::kernel
