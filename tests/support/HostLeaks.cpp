// Leaks of host libraries that no test can free, left out of the leak
// checker's report. SDL's video start-up on an X display loads the desktop
// bus library, which keeps a buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
