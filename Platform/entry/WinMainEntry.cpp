// The platform's process entry: joins the arguments into the command line and
// calls the program's WinMain with the program's own module as its instance;
// WinMain's result is the exit code.
#include <string>

#include "windows.h"

#include "kernel/Unicode.h"

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

int main(int argc, char** argv)
{
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            joined += ' ';
        joined += argv[i];
    }
    std::u16string commandLine = nimbrel::kernel::FromUtf8(joined);
    return WinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), 5 /* SW_SHOW */);
}
