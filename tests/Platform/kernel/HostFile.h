// Reading and writing host files in the kernel tests, to set up and check
// the device file system from outside the platform.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace nimbrel::test {

inline std::string ReadHostFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteHostFile(const std::filesystem::path& path, const std::string& contents)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

}  // namespace nimbrel::test
