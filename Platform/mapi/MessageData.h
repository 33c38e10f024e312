// Messages and their recipients in device.db. Functions throw
// device::DeviceError when device.db fails; callers hold the transaction
// when several changes belong together.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "mapidefs.h"

#include "mapi/Property.h"

namespace nimbrel::mapi {

struct MessagePlace {
    std::int64_t id = 0;
    std::uint32_t store = 0;
    std::uint32_t folder = 0;
};

std::optional<MessagePlace> LocateMessage(std::int64_t id);

// A new message in the folder, unsent as every new message is.
std::int64_t InsertMessage(std::uint32_t folder);

// Deletes the message when it is in the folder; false otherwise.
bool DeleteMessageIn(std::int64_t id, std::uint32_t folder);
// Deletes up to `limit` messages of the folder whose ids are at most
// `lastId`; the number deleted.
int DeleteSomeMessagesOf(std::uint32_t folder, std::int64_t lastId, int limit);
// The highest message id of the folder (0 when it is empty).
std::int64_t LastMessageIdOf(std::uint32_t folder);

std::int64_t CountMessages(std::uint32_t folder);
std::int64_t CountUnreadMessages(std::uint32_t folder);

// The recipients of a message, in the order they were added; each row has
// PR_ROWID and the properties it was given.
std::vector<std::vector<Property>> ReadRecipients(std::int64_t message);
// Adds a recipient with the next row id of the message; the row id.
LONG AddRecipient(std::int64_t message, const std::vector<Property>& properties);
// Replaces the properties of the recipient with that row id; false when
// there is none.
bool ReplaceRecipient(std::int64_t message, LONG rowId, const std::vector<Property>& properties);
bool RemoveRecipient(std::int64_t message, LONG rowId);
void RemoveAllRecipients(std::int64_t message);

// Queues the message for its store's transport and forgets an earlier
// transport error.
void MarkSubmitted(std::int64_t message);

}  // namespace nimbrel::mapi
