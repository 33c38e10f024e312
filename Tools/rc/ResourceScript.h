// Compiles a resource script into the bytes of a resource file
// (resources/ResourceFormat.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace nimbrel::rc {

struct CompileOptions {
    std::filesystem::path script;
    std::vector<std::filesystem::path> includeDirs;
    std::vector<std::pair<std::string, std::string>> defines;  // -D NAME=VALUE
};

struct CompiledScript {
    std::vector<std::uint8_t> bytes;
    std::vector<std::filesystem::path> dependencies;  // every file read
};

// Throws CompileError (rc/CompileError.h) for anything it cannot read.
CompiledScript CompileScript(const CompileOptions& options);

}  // namespace nimbrel::rc
