// A temporary file of records, used while a volume is written: records go
// to disk as they arrive and are read back, in sort order, when the volume
// file is made. A spool has no name (it is gone once closed, also after a
// crash) and is encrypted with a random key of its own, so message texts
// never lie on the disk in the clear. Each record is sealed on its own with
// its offset as nonce, so that runs of records can be read back from any
// record on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "cedb/FileReader.h"
#include "cedb/FileWriter.h"
#include "cedb/HostFile.h"
#include "cedb/SecretKey.h"
#include "windef.h"

namespace nimbrel::cedb {

class Spool {
public:
    // A new empty spool in a folder.
    static DWORD Create(const std::filesystem::path& folder, std::unique_ptr<Spool>& spool);

    // Appends a record; *offset receives where it starts.
    DWORD Append(std::span<const std::uint8_t> record, std::uint64_t& offset);
    // Makes everything appended readable.
    DWORD Flush() { return writer_.Flush(); }

    // Reads records one after the other from an offset that Append gave.
    class Reader {
    public:
        Reader(const Spool& spool, std::uint64_t offset);
        // ERROR_SUCCESS, or ERROR_INVALID_DATA for a record that is not what
        // was written there.
        DWORD Next(std::vector<std::uint8_t>& record);

    private:
        const Spool& spool_;
        FileReader reader_;
        std::vector<std::uint8_t> sealed_;
    };

private:
    Spool();

    HostFile file_;
    FileWriter writer_;
    SecretKey key_;
    std::vector<std::uint8_t> frame_;
};

}  // namespace nimbrel::cedb
