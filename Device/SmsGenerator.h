// Made-up text conversations for the sample device and `sms generate`:
// texts in both directions with people of a pool, at plausible hours over a
// number of days up to a moment, reproducible from a seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapi/TextMessages.h"

namespace nimbrel::tool {

struct Correspondent {
    std::u16string number;
    std::u16string name;  // empty: not a contact
};

// count texts, about half received; received texts older than a day are
// read, newer ones read at random; sent texts are read.
std::vector<mapi::NewTextMessage> GenerateConversations(const std::vector<Correspondent>& pool, int count, int days,
    std::uint64_t seed, std::int64_t nowUtcMicros);

}  // namespace nimbrel::tool
