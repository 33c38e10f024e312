// The registry's change hook. The state notifications of the platform watch
// values for changes; they register an observer here and are called after
// every successful write or deletion of a value made in this process, by
// the Reg* functions or by the internal API (Registry.h):
//   - with the root, the path of the key below the root and the value's name,
//     both in the case the key and the value were created with ("" names the
//     key's default value); names compare without regard to case, so an
//     observer compares them with FoldCase;
//   - after the change is committed, outside every lock of the registry, on
//     the thread that made the change, once per change;
//   - not for the values that go away with a deleted key.
// With no observer registered nothing happens. Changes made by other processes
// are not seen here: each process reports its own writes.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "registry/Root.h"

namespace nimbrel::registry {

using RegistryObserver = std::function<void(Root root, std::u16string_view keyPath, std::u16string_view valueName)>;
using ObserverId = std::uint64_t;

// Registers an observer; the id removes it again. An observer must not throw:
// an exception it lets out is dropped.
ObserverId AddRegistryObserver(RegistryObserver observer);
void RemoveRegistryObserver(ObserverId id);

// Calls every registered observer; the registry calls it after each change.
void NotifyRegistryObservers(Root root, std::u16string_view keyPath, std::u16string_view valueName);

}  // namespace nimbrel::registry
