#include "app/framework/PlatformType.h"

namespace {

constexpr std::size_t TypeLength = 64;

}  // namespace

PlatformType GetPlatformType()
{
    // The system is told of 64 bytes, half the buffer: the names compared
    // are far shorter, and the rest of the buffer stays zero.
    WCHAR type[TypeLength] = {};
    SystemParametersInfoW(SPI_GETPLATFORMTYPE, TypeLength, type, 0);
    if (wcsncmp(type, u"PocketPC", TypeLength) == 0)
        return PlatformPocketPC;
    if (wcsncmp(type, u"SmartPhone", TypeLength) == 0)
        return PlatformSmartphone;
    return PlatformUnknown;
}
