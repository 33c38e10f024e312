// What the statement compilers share while one script is compiled: the token
// reader, the resources made so far, the current language, the folders that
// files named by the script are searched in, and the next free RT_ICON id.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "rc/TokenReader.h"
#include "resources/ResourceFormat.h"

namespace nimbrel::rc {

class ScriptContext {
public:
    ScriptContext(TokenReader& reader, std::vector<std::filesystem::path> includeDirs)
        : reader(reader), includeDirs_(std::move(includeDirs))
    {
    }

    TokenReader& reader;
    std::uint16_t language = 0;  // LANGUAGE statement; neutral until one appears
    std::uint16_t nextIconImageId = 1;

    // Adds a resource; a second one of the same type, name and language is an
    // error at `where`.
    void Add(const resources::ResourceKey& type, const resources::ResourceKey& name, std::uint16_t resourceLanguage,
             std::vector<std::uint8_t> data, const SourceLocation& where);

    // A file named in the script: next to the file the statement is in, then
    // in the -I folders. Throws CompileError when it is in none of them.
    std::filesystem::path FindFile(const std::u16string& name, const SourceLocation& where);

    // Memory options such as DISCARDABLE, which the device ignores, and the
    // optional LANGUAGE, CHARACTERISTICS and VERSION statements of a resource;
    // returns the resource's language.
    std::uint16_t SkipResourceOptions();
    std::uint16_t ParseLanguage();

    std::vector<std::uint8_t> Build() const { return builder_.Build(); }
    const std::vector<std::filesystem::path>& FilesRead() const { return filesRead_; }

private:
    std::vector<std::filesystem::path> includeDirs_;
    resources::ResourceFileBuilder builder_;
    std::vector<std::filesystem::path> filesRead_;
};

// The name of a resource: a string, or a number from 1 to 65535.
resources::ResourceKey ParseResourceName(TokenReader& reader, const std::string& context);

// UTF-16 to UTF-8 for messages and file names.
std::string Narrow(const std::u16string& text);

}  // namespace nimbrel::rc
