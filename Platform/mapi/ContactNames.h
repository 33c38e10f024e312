// The names the message store shows for phone numbers: the sender's name of
// a text that arrives comes from the contact with that number.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nimbrel::mapi {

using ContactNameLookup = std::function<std::u16string(std::u16string_view number)>;

// Connects the lookup (the contacts area sets it; null disconnects it). The
// lookup must not throw; it is called on the thread that adds the message.
void SetContactNameLookup(ContactNameLookup lookup);

// The name of the contact with the number; empty when there is none.
std::u16string ContactNameForNumber(std::u16string_view number);

}  // namespace nimbrel::mapi
