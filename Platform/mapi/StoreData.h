// The stores (accounts) and folders of the device as device.db holds them.
// Functions throw device::DeviceError when device.db fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mapi/Schema.h"

namespace nimbrel::mapi {

struct StoreInfo {
    std::uint32_t id = 0;
    std::u16string name;       // the display name, the account's name
    std::u16string transport;  // the name of the transport that sends its messages
};

struct FolderInfo {
    std::uint32_t id = 0;
    std::uint32_t store = 0;
    FolderRole role = FolderRole::Root;
    std::u16string name;
};

std::vector<StoreInfo> ListStores();
std::optional<StoreInfo> FindStore(std::uint32_t id);
// The account of that name (exact), or whose transport has that name.
std::optional<StoreInfo> FindAccount(std::u16string_view name, bool byTransport);

std::optional<FolderInfo> FindFolder(std::uint32_t id);
// The folders below a store's root, in role order.
std::vector<FolderInfo> ListChildFolders(std::uint32_t store);

}  // namespace nimbrel::mapi
