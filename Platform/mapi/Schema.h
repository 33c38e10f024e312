// The message store's tables in device.db.
//
//   mapi_store        the stores (accounts) of the device: "SMS", "ActiveSync"
//   mapi_folder       each store's root and its five folders, by role
//   mapi_message      one row per message; the properties every message has
//                     are columns (NULL: the message does not have it)
//   mapi_message_prop any other property of a message (named ones too)
//   mapi_recipient    the recipients of a message, with the address columns
//   mapi_recipient_prop any other property of a recipient
//   mapi_named_prop   the ids (0x8000 and up) given to named properties, per store
//   mapi_sms_sent     the SMS transport's log of sent texts
#pragma once

#include <cstdint>

namespace nimbrel::mapi {

// The role of a folder in its store. Stored in device.db: never renumber.
enum class FolderRole : int {
    Root = 0,
    Inbox = 1,
    Outbox = 2,
    Sent = 3,
    Drafts = 4,
    Deleted = 5,
};

// Creates the tables and the stores on first use (any process, any thread).
void EnsureStoreSchema();

// The stores the device is made with.
constexpr std::uint32_t EmailStoreId = 1;
constexpr std::uint32_t SmsStoreId = 2;

// The folder of a role in a store; stores are made with every role, so the
// id follows from the two.
constexpr std::uint32_t FolderIdOf(std::uint32_t store, FolderRole role)
{
    return (store - 1) * 6 + static_cast<std::uint32_t>(role) + 1;
}

}  // namespace nimbrel::mapi
