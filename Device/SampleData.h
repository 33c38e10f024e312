// The people of the sample device: the contacts that `init --sample` adds
// and the other party of its sample messages. Both use this one table, so
// that a sample text's number belongs to a sample contact. The numbers are
// in the range the phone network keeps for fiction (555-01xx); the device's
// own number is +15550100100.
#pragma once

namespace nimbrel::tool {

struct SamplePerson {
    const char* name;
    const char* mobile;
    const char* home;  // "" when the person has none
    const char* work;  // "" when the person has none
};

inline constexpr SamplePerson SamplePeople[] = {
    {"Ava Lindqvist", "+15550100101", "+15550100201", ""},
    {"Ben Okafor", "+15550100102", "", "+15550100302"},
    {"Chloé Martin", "+15550100103", "", ""},
    {"Dev Patel", "+15550100104", "+15550100204", "+15550100304"},
    {"Elena Rossi", "+15550100105", "", ""},
    {"Finn O'Brien", "+15550100106", "+15550100206", ""},
    {"Grace Kim", "+15550100107", "", "+15550100307"},
    {"Hugo Silva", "+15550100108", "", ""},
    {"Inès Haddad", "+15550100109", "+15550100209", ""},
    {"Jonas Weber", "+15550100110", "", "+15550100310"},
    {"Kira Tanaka", "+15550100111", "", ""},
    {"Liam Novak", "+15550100112", "+15550100212", "+15550100312"},
};

}  // namespace nimbrel::tool
