// A fresh device directory for one test: created empty, made the process's
// device (and $NIMBREL_DEVICE for programs the test starts), removed after.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace nimbrel::test {

class TempDevice {
public:
    TempDevice();
    ~TempDevice();
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path FileSystem() const { return path_ / "fs"; }

private:
    std::filesystem::path path_;
};

// The folder with the built programs and libraries (build/<config>/bin).
std::filesystem::path BinDirectory();

// Runs a program from BinDirectory() with arguments, waits for it and returns
// its exit code; standard output goes to *output when given.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments, std::string* output = nullptr);

}  // namespace nimbrel::test
