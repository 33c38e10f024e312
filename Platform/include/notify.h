// Timed starts of the device's programs.
#pragma once

#include "windef.h"

// Registers the program to be started at a local time of the device's time
// zone, with the command line "AppRunAtTime". A program path (quotes around
// it allowed) has one registration: a new time replaces the old one, and a
// null time removes it (also when there was none). The program starts once,
// never before the time by the device clock; a time already past starts it
// as soon as the device's services run. FALSE with ERROR_INVALID_PARAMETER
// for a missing path or a time that is no real date and time, and with
// ERROR_REGISTRY_IO_FAILED when device.db cannot be written.
WINBASEAPI BOOL WINAPI CeRunAppAtTime(LPCWSTR application, const SYSTEMTIME* localTime);
