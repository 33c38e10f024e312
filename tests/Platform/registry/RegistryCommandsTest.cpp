// The built nimbrel-device's registry commands against the platform's store:
// what `set` writes is what a program reads, and `get --json` reports it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/CaseName.h"
#include "RegistryTesting.h"

namespace nimbrel::test {
namespace {

// Runs the registry commands of nimbrel-device and checks them against the Reg* functions called
// in the test's own process, so both must work on the same store. The table suite writes a value
// with `set`, reads its raw type and bytes through the API and then compares what `get --json`
// reports. The second test goes the other way: it creates a key through the API, lets the program
// show and delete it, and looks at the result through handles and paths. This key path uses the
// short root name that the commands accept.
const std::string Key = "HKCU\\Software\\Dovrane\\Nimbrel";

struct SetCase {
    std::string name;
    std::vector<std::string> options;  // after `registry set KEY Value`
    DWORD type;
    // The value exactly as stored, with the terminators of texts where there are any; its length
    // is also the size that `get` must report.
    std::vector<BYTE> bytes;
    nlohmann::json data;  // as `get --json` reports it
};

void PrintTo(const SetCase& c, std::ostream* out)
{
    *out << c.name;
}

// A DWORD is stored with its low byte first, so 15 becomes 0F 00 00 00. The multi-string texts are
// built with an explicit length of 4, since a plain literal would end at its first null. Raw bytes
// are kept as given: 41 00 42 stays three bytes, though its text is reported as "A" because the
// last byte is half a character. A type without a known form is reported as hex.
const std::vector<SetCase> SetCases = {
    {"dword", {"--type", "REG_DWORD", "--data", "15"}, REG_DWORD, {15, 0, 0, 0}, 15},
    {"dword in hex", {"--type", "REG_DWORD", "--data", "0xFFFFFFFF"}, REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, 4294967295u},
    {"string with its terminator", {"--type", "REG_SZ", "--data", "Busy"}, REG_SZ, TextBytes(u"Busy"), "Busy"},
    {"string by default", {"--data", "10"}, REG_SZ, TextBytes(u"10"), "10"},
    {"expandable string", {"--type", "REG_EXPAND_SZ", "--data", "%x%"}, REG_EXPAND_SZ, TextBytes(u"%x%"), "%x%"},
    {"unicode string", {"--data", "Grüße"}, REG_SZ, TextBytes(u"Grüße"), "Grüße"},
    {"binary", {"--type", "REG_BINARY", "--data", "0102ff"}, REG_BINARY, {1, 2, 0xFF}, "0102ff"},
    {"empty binary", {"--type", "REG_BINARY", "--data", ""}, REG_BINARY, {}, ""},
    {"multi string repeated", {"--type", "REG_MULTI_SZ", "--data", "a", "--data", "b"}, REG_MULTI_SZ,
        TextBytes(std::u16string(u"a\0b\0", 4)), nlohmann::json::array({"a", "b"})},
    {"multi string by newline", {"--type", "REG_MULTI_SZ", "--data", "a\nb"}, REG_MULTI_SZ,
        TextBytes(std::u16string(u"a\0b\0", 4)), nlohmann::json::array({"a", "b"})},
    {"raw string with an odd byte count", {"--type", "REG_SZ", "--hex", "410042"}, REG_SZ, {0x41, 0, 0x42}, "A"},
    {"raw string without terminator", {"--type", "REG_SZ", "--hex", "41004200"}, REG_SZ, {0x41, 0, 0x42, 0}, "AB"},
    {"raw bytes under a numbered type", {"--type", "0x1234", "--hex", "ab"}, 0x1234, {0xAB}, "ab"},
};

class RegistryCommands : public testing::TestWithParam<SetCase> {
protected:
    TempDevice device;
};

// Checks the stored bytes first and the report second, so a failure shows whether writing or
// reporting went wrong.
TEST_P(RegistryCommands, SetWritesWhatAProgramReadsAndGetReportsIt)
{
    const auto& c = GetParam();
    std::vector<std::string> arguments = {"registry", "set", Key, "Value"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(RunProgram("nimbrel-device", arguments), 0);

    ScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Dovrane\\Nimbrel", 0, KEY_READ, key.Out()), ERROR_SUCCESS);
    std::vector<BYTE> bytes(64);
    // On the way in, size is the room in the buffer; on the way out, it is the number of bytes
    // stored. 64 is more than the longest case needs.
    DWORD type = 0, size = static_cast<DWORD>(bytes.size());
    ASSERT_EQ(RegQueryValueExW(key.Get(), u"Value", nullptr, &type, bytes.data(), &size), ERROR_SUCCESS);
    // Cut to the stored length so that the comparison below also catches a missing or extra
    // terminator.
    bytes.resize(size);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(bytes, c.bytes);

    std::string output;
    // The value was written as "Value" and is asked for as "value": names are found without regard
    // to case.
    ASSERT_EQ(RunProgram("nimbrel-device", {"registry", "get", Key, "value", "--json"}, &output), 0);
    const auto json = nlohmann::json::parse(output);
    EXPECT_EQ(json["data"], c.data) << output;
    EXPECT_EQ(json["size"], c.bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistryCommands, testing::ValuesIn(SetCases), NameOfCase());

// Keeps its own handle to the group open while the program changes the key, so the effects are
// seen through the handle as well as by path.
TEST(RegistryCommandsOnKeys, GetNamesTheTypeListShowsAKeyAndDeleteRemovesItWholeOrAValue)
{
    TempDevice device;
    ScopedKey group;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Dovrane\\Nimbrel\\Groups\\{G}", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, group.Out(), nullptr),
        ERROR_SUCCESS);
    // A null name sets the key's default value. `get` without a value name reads it, and `list`
    // shows it under an empty name.
    ASSERT_EQ(SetBytes(group.Get(), nullptr, REG_SZ, TextBytes(u"Family")), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(group.Get(), u"Contacts", REG_BINARY, {5, 0, 0, 0}), ERROR_SUCCESS);

    std::string output;
    ASSERT_EQ(RunProgram("nimbrel-device", {"registry", "get", Key + "\\Groups\\{G}", "--json"}, &output), 0);
    EXPECT_EQ(nlohmann::json::parse(output)["type"], "REG_SZ");
    output.clear();
    // The long root name and a lower-case path must reach the same key as the short form above.
    ASSERT_EQ(RunProgram("nimbrel-device", {"registry", "list", "HKEY_CURRENT_USER\\software\\dovrane\\nimbrel\\groups\\{g}", "--json"}, &output), 0);
    const auto listing = nlohmann::json::parse(output);
    EXPECT_EQ(listing["subkeys"], nlohmann::json::array());
    ASSERT_EQ(listing["values"].size(), 2u);
    EXPECT_EQ(listing["values"][0]["name"], "");
    EXPECT_EQ(listing["values"][0]["data"], "Family");
    EXPECT_EQ(listing["values"][1]["name"], "Contacts");
    EXPECT_EQ(listing["values"][1]["type"], "REG_BINARY");
    EXPECT_EQ(listing["values"][1]["data"], "05000000");

    // With a value name only that value goes; the key stays and its handle still answers.
    ASSERT_EQ(RunProgram("nimbrel-device", {"registry", "delete", Key + "\\Groups\\{G}", "Contacts"}), 0);
    // With every output pointer null the query only asks whether the value exists.
    EXPECT_EQ(RegQueryValueExW(group.Get(), u"Contacts", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    // Without a value name the key goes together with everything below it, here {G} inside Groups.
    ASSERT_EQ(RunProgram("nimbrel-device", {"registry", "delete", Key + "\\Groups"}), 0);
    ScopedKey gone;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Dovrane\\Nimbrel\\Groups\\{G}", 0, KEY_READ, gone.Out()),
        ERROR_FILE_NOT_FOUND);

    // Failures are reported by the exit code.
    EXPECT_EQ(RunProgram("nimbrel-device", {"registry", "get", Key, "Missing"}), 1);
    EXPECT_EQ(RunProgram("nimbrel-device", {"registry", "get", "HKXY\\Software", "x"}), 1);
    // A root itself cannot be deleted.
    EXPECT_EQ(RunProgram("nimbrel-device", {"registry", "delete", "HKLM"}), 1);
    EXPECT_EQ(RunProgram("nimbrel-device", {"registry", "set", Key, "N", "--type", "REG_DWORD", "--data", "ten"}), 1);
    // Three hex digits make one and a half bytes, so the data is refused instead of being padded.
    EXPECT_EQ(RunProgram("nimbrel-device", {"registry", "set", Key, "N", "--type", "REG_BINARY", "--data", "123"}), 1);
}

}  // namespace
}  // namespace nimbrel::test
