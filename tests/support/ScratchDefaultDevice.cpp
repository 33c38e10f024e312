// Keeps every test process off the user's own device. The program's static
// objects read the device while they are constructed (the settings ask the
// shell for its capabilities, the screen scale reads the screen), which is
// before main and before any TempDevice; a test process (test discovery
// during the build, a ctest run, a plain run of the binary) would open, and
// create, the device that $NIMBREL_DEVICE names in the user's shell, or the
// default device in the user's home. Every test process gets a scratch device
// of its own instead, removed when the process ends; each test then makes its
// own with TempDevice.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class ScratchDefaultDevice {
public:
    ScratchDefaultDevice()
    {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "nimbrel-scratch-XXXXXX").string();
        if (error || !mkdtemp(pattern.data()))
            return;
        path_ = pattern;
        owner_ = getpid();
        setenv("NIMBREL_DEVICE", path_.c_str(), 1);
    }
    ~ScratchDefaultDevice()
    {
        // A forked death-test child leaves the folder to its parent.
        if (path_.empty() || getpid() != owner_)
            return;
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchDefaultDevice(const ScratchDefaultDevice&) = delete;
    ScratchDefaultDevice& operator=(const ScratchDefaultDevice&) = delete;

private:
    std::filesystem::path path_;
    pid_t owner_ = 0;
};

// Before every other static object of the test program.
__attribute__((init_priority(101))) ScratchDefaultDevice scratchDefaultDevice;

}  // namespace
