#include "registry/RegistryObserver.h"

#include <mutex>
#include <utility>
#include <vector>

namespace nimbrel::registry {
namespace {

struct ObserverList {
    std::mutex mutex;
    std::vector<std::pair<ObserverId, RegistryObserver>> observers;
    ObserverId next = 1;
};

ObserverList& Observers()
{
    static ObserverList* list = new ObserverList;  // outlives static destructors of other areas
    return *list;
}

}  // namespace

ObserverId AddRegistryObserver(RegistryObserver observer)
{
    auto& list = Observers();
    std::lock_guard lock(list.mutex);
    const ObserverId id = list.next++;
    list.observers.emplace_back(id, std::move(observer));
    return id;
}

void RemoveRegistryObserver(ObserverId id)
{
    auto& list = Observers();
    std::lock_guard lock(list.mutex);
    std::erase_if(list.observers, [id](const auto& entry) { return entry.first == id; });
}

void NotifyRegistryObservers(Root root, std::u16string_view keyPath, std::u16string_view valueName)
{
    // A copy, so that an observer may add or remove observers or write the
    // registry itself without deadlocking on the list.
    std::vector<std::pair<ObserverId, RegistryObserver>> observers;
    {
        auto& list = Observers();
        std::lock_guard lock(list.mutex);
        if (list.observers.empty())
            return;
        observers = list.observers;
    }
    for (const auto& [id, observer] : observers) {
        try {
            observer(root, keyPath, valueName);
        } catch (...) {
            // The change itself succeeded; an observer's failure is its own.
        }
    }
}

}  // namespace nimbrel::registry
