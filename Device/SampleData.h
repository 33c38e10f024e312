// The people of the sample device. The sample contacts are made from them and
// the sample messages are sent by and to them, so that the texts of the
// sample device come from and go to its contacts. The numbers lie in the
// 555-0100 to 555-0199 range kept for fiction.
#pragma once

#include <array>
#include <string_view>

namespace nimbrel::tool {

struct SamplePerson {
    std::string_view name;
    std::string_view mobile;  // as messages from this person carry it
    std::string_view home;    // empty: none
    std::string_view work;    // empty: none
};

inline constexpr std::array<SamplePerson, 12> SamplePeople = {{
    {"Anna Berg", "+15550100101", "+1 (555) 010-0201", ""},
    {"Ben Okafor", "+15550100102", "", ""},
    {"Carla Díaz", "+15550100103", "", "+1 (555) 010-0303"},
    {"David Chen", "+15550100104", "", ""},
    {"Elif Yılmaz", "+15550100105", "+1 (555) 010-0205", ""},
    {"Finn Larsen", "+15550100106", "", ""},
    {"Grace Kim", "+15550100107", "", "+1 (555) 010-0307"},
    {"Hugo Martin", "+15550100108", "", ""},
    {"Isabel Rossi", "+15550100109", "+1 (555) 010-0209", "+1 (555) 010-0309"},
    {"Jonas Weber", "+15550100110", "", ""},
    {"Keiko Tanaka", "+15550100111", "", ""},
    {"Liam O'Brien", "+15550100112", "", "+1 (555) 010-0312"},
}};

// Numbers that send texts but belong to no contact.
inline constexpr std::array<std::string_view, 3> SampleStrangers = {
    "+15550100190",
    "+15550100191",
    "+15550100192",
};

}  // namespace nimbrel::tool
