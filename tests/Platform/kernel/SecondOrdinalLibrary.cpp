// The second library of the module tests: ordinal 1 here is not ordinal 1 there.
#include "windows.h"

extern "C" int WINAPI SecondLibraryValue(int, int)
{
    return -1;
}
