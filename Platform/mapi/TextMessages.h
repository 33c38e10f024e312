// The SMS store for the device tool and the tests: texts added as the phone
// network and the messaging application would leave them, and listed with
// their sender and recipient. Every function throws device::DeviceError when
// device.db fails.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

#include "mapi/Schema.h"

namespace nimbrel::mapi {

struct NewTextMessage {
    FolderRole folder = FolderRole::Inbox;   // Inbox, Sent or Drafts
    std::u16string number;   // the sender of an Inbox text, the recipient otherwise
    std::u16string name;     // the name for that number; empty: none
    std::u16string text;
    std::int64_t timeUtcMicros = 0;
    bool read = false;
};

struct TextMessage {
    std::int64_t id = 0;
    FolderRole folder = FolderRole::Inbox;
    // The delivery time, or for a draft its last modification time.
    std::optional<std::int64_t> timeUtcMicros;
    std::u16string senderName;
    std::u16string senderNumber;
    // The last recipient, as the program reads a message's recipient.
    std::u16string recipientName;
    std::u16string recipientNumber;
    std::u16string text;
    bool read = false;
    bool submitted = false;
    HRESULT transportError = 0;
};

// Adds the messages to the SMS store in one transaction, each with the
// properties the device gives a text of its folder: class "IPM.SMStext",
// SMS status, subject and size, flags (Sent from me, Drafts also unsent),
// delivery time (Drafts: modification time), and the sender (Inbox) or one
// recipient (Sent, Drafts). Returns their ids.
std::vector<std::int64_t> AddTextMessages(std::span<const NewTextMessage> messages);

// A text that arrives from the network in the Inbox; the sender's name is
// the contact's with that number (ContactNames.h).
std::int64_t ReceiveText(std::u16string_view number, std::u16string_view text, std::int64_t timeUtcMicros, bool read);

// The texts of one folder, or of every folder, newest first.
std::vector<TextMessage> ListTextMessages(std::optional<FolderRole> folder);

// Deletes a text of the SMS store, as the user does in the messaging
// application; false when the store has no message with that id.
bool DeleteTextMessage(std::int64_t id);

}  // namespace nimbrel::mapi
