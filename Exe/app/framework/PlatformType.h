// Which kind of device the program runs on: the Pocket PC lays its lists out
// more generously than the phone.
#pragma once

#include "windows.h"

enum PlatformType {
    PlatformUnknown = 0,
    PlatformPocketPC = 1,
    PlatformSmartphone = 2,
};

// From the system's platform type string ("PocketPC" or "SmartPhone");
// PlatformUnknown for any other string and when the system gives none.
PlatformType GetPlatformType();
