/*
 * Serves settings from a fixed table of keys and defaults, with device.db holding only the values
 * that were set. A lookup checks the key against the table, then asks the database, and falls back
 * to the default when there is no row. Values are checked when they are stored, and GetConfigInt
 * still copes with stored text that is not a number. Nothing is cached here, so a change by
 * another process shows at the next read.
 */
#include "device/Config.h"

#include <algorithm>
#include <cstdlib>

#include "device/Database.h"
#include "device/NumberText.h"

namespace nimbrel::device {
namespace {

void EnsureConfigSchema()
{
    EnsureSchema("config", {"CREATE TABLE config (key TEXT PRIMARY KEY, value TEXT NOT NULL)"});
}

// Returns a pointer into the static table of ConfigKeys, which stays valid while the program runs,
// or null for a key that is not listed. Names must match exactly, including case.
const ConfigKey* FindKey(std::string_view key)
{
    const auto& keys = ConfigKeys();
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const ConfigKey& k) { return key == k.name; });
    return it == keys.end() ? nullptr : &*it;
}

// SetConfig parses a number only for the keys named here. A new key with a numeric range check
// must be added, since number stays 0 for the others.
bool IsIntegerKey(std::string_view key)
{
    return key == "screen.width" || key == "screen.height" || key == "screen.dpi" || key == "shell.capabilities" ||
        key == "display.scale";
}

}  // namespace

const std::vector<ConfigKey>& ConfigKeys()
{
    static const std::vector<ConfigKey> keys = {
        {"screen.width", "240", "screen width in pixels"},
        {"screen.height", "320", "screen height in pixels"},
        {"screen.dpi", "96", "screen resolution in dots per inch (96 or 192)"},
        {"platform.type", "SmartPhone", "platform type string (SmartPhone or PocketPC)"},
        {"os.version", "5.1", "operating system version, major.minor"},
        {"os.build", "14847", "operating system build number"},
        {"locale", "en-US", "user locale"},
        {"timezone", "America/New_York", "time zone, an IANA name or a POSIX TZ rule"},
        {"shell.capabilities", "0x8200", "shell capability bits the capability query reports"},
        {"phone.line", "Cellular Line", "name of the cellular line (empty: no telephony line)"},
        {"phone.number", "+15550100100", "the device's own telephone number"},
        {"phone.otherlines", "", "names of further telephony lines, separated by commas"},
        {"vendor.web", "http://www.nimbrel.example", "the vendor's web address"},
        {"vendor.support", "support@nimbrel.example", "the vendor's support contact"},
        {"display.backend", "headless", "screen backend: headless or sdl"},
        {"display.scale", "2", "magnification of the sdl window"},
    };
    return keys;
}

bool IsConfigKey(std::string_view key)
{
    return FindKey(key) != nullptr;
}

std::string GetConfig(std::string_view key)
{
    const ConfigKey* known = FindKey(key);
    if (!known)
        throw DeviceError("unknown configuration key: " + std::string(key));
    EnsureConfigSchema();
    Statement read("SELECT value FROM config WHERE key = ?1");
    read.Bind(1, key);
    // An empty stored value counts as set: an empty phone.line means no telephony line and must
    // not bring back the default.
    if (read.Step())
        return read.Text(0);
    return known->defaultValue;
}

long long GetConfigInt(std::string_view key)
{
    long long value = 0;
    if (ParseNumber(GetConfig(key), value))
        return value;
    // GetConfig has already thrown for an unknown key, so FindKey cannot return null here.
    ParseNumber(FindKey(key)->defaultValue, value);
    return value;
}

void SetConfig(std::string_view key, std::string_view value)
{
    if (!IsConfigKey(key))
        throw DeviceError("unknown configuration key: " + std::string(key));
    long long number = 0;
    if (IsIntegerKey(key) && !ParseNumber(value, number))
        throw DeviceError(std::string(key) + " takes a whole number, not '" + std::string(value) + "'");
    // The range checks rely on the number parsed above. Hex counts too: 0xF0 is 240 and passes as
    // a width, while 63 and 2049 are refused. What gets stored is the text as given, not the
    // number.
    if ((key == "screen.width" || key == "screen.height") && (number < 64 || number > 2048))
        throw DeviceError(std::string(key) + " must lie between 64 and 2048");
    if (key == "screen.dpi" && (number < 48 || number > 480))
        throw DeviceError("screen.dpi must lie between 48 and 480");
    if (key == "display.scale" && (number < 1 || number > 8))
        throw DeviceError("display.scale must lie between 1 and 8");
    if (key == "display.backend" && value != "headless" && value != "sdl")
        throw DeviceError("display.backend is headless or sdl");
    EnsureConfigSchema();
    Statement write("INSERT INTO config (key, value) VALUES (?1, ?2) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    write.Bind(1, key).Bind(2, value).Run();
}

std::vector<std::pair<std::string, std::string>> ListConfig()
{
    std::vector<std::pair<std::string, std::string>> result;
    for (const auto& key : ConfigKeys())
        result.emplace_back(key.name, GetConfig(key.name));
    return result;
}

}  // namespace nimbrel::device
