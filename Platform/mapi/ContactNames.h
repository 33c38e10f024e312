// The names the message store shows for phone numbers: the sender's name of
// a text that arrives comes from the contact with that number.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nimbrel::mapi {

using ContactNameLookup = std::function<std::u16string(std::u16string_view number)>;

// Connects the lookup; null disconnects it. The message store sits beside
// the contacts, not above them, so the process that adds texts (the device
// tool, which plays the network) connects the contacts' caller lookup here.
// The lookup must not throw; it is called on the thread that adds the text.
void SetContactNameLookup(ContactNameLookup lookup);

// The name of the contact with the number; empty when there is none.
std::u16string ContactNameForNumber(std::u16string_view number);

}  // namespace nimbrel::mapi
