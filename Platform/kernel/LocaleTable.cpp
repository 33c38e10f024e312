/*
 * Finds a locale's record by number or by tag with a linear scan over one constant table, so the
 * returned pointers refer to static storage, stay valid until the process ends and must not be
 * freed.
 */
#include "kernel/LocaleTable.h"

#include <cctype>

namespace nimbrel::kernel {
namespace {

constexpr LocaleEntry Locales[] = {
    {0x0409, "en-US", "ENU"}, {0x0809, "en-GB", "ENG"}, {0x0C09, "en-AU", "ENA"}, {0x1009, "en-CA", "ENC"},
    {0x1409, "en-NZ", "ENZ"}, {0x1809, "en-IE", "ENI"}, {0x0407, "de-DE", "DEU"}, {0x0C07, "de-AT", "DEA"},
    {0x0807, "de-CH", "DES"}, {0x040C, "fr-FR", "FRA"}, {0x080C, "fr-BE", "FRB"}, {0x0C0C, "fr-CA", "FRC"},
    {0x100C, "fr-CH", "FRS"}, {0x0410, "it-IT", "ITA"}, {0x0C0A, "es-ES", "ESN"}, {0x080A, "es-MX", "ESM"},
    {0x0413, "nl-NL", "NLD"}, {0x0813, "nl-BE", "NLB"}, {0x0416, "pt-BR", "PTB"}, {0x0816, "pt-PT", "PTG"},
    {0x041D, "sv-SE", "SVE"}, {0x0406, "da-DK", "DAN"}, {0x0414, "nb-NO", "NOR"}, {0x040B, "fi-FI", "FIN"},
    {0x0415, "pl-PL", "PLK"}, {0x0405, "cs-CZ", "CSY"}, {0x040E, "hu-HU", "HUN"}, {0x0419, "ru-RU", "RUS"},
    {0x041F, "tr-TR", "TRK"}, {0x0408, "el-GR", "ELL"}, {0x0411, "ja-JP", "JPN"}, {0x0412, "ko-KR", "KOR"},
    {0x0804, "zh-CN", "CHS"}, {0x0404, "zh-TW", "CHT"}, {0x0C04, "zh-HK", "ZHH"}, {0x040D, "he-IL", "HEB"},
    {0x0401, "ar-SA", "ARA"},
};

// Folds both sides while comparing, letter case to lower and '_' to '-', so "DE_de" equals
// "de-DE". The whole tag has to match: "de" alone does not find "de-DE".
bool SameTag(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(a[i])));
        const char y = b[i] == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(b[i])));
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

const LocaleEntry* FindLocaleByLcid(LCID lcid)
{
    // Keeps the low 16 bits, so 0x10407 becomes 0x0407 and finds de-DE. A low word that is not
    // listed, such as 0x0009, gives null.
    const LCID language = lcid & 0xFFFF;
    for (const auto& entry : Locales) {
        if (entry.lcid == language)
            return &entry;
    }
    return nullptr;
}

const LocaleEntry* FindLocaleByTag(std::string_view tag)
{
    for (const auto& entry : Locales) {
        if (SameTag(entry.tag, tag))
            return &entry;
    }
    return nullptr;
}

}  // namespace nimbrel::kernel
