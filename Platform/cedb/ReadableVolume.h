// A volume file mounted for reading. The mount reads the whole file once,
// one message at a time, and authenticates all of it before it succeeds:
// a wrong password, a file of another kind and a file that was cut short,
// reordered or changed anywhere are refused before any record is handed out.
// It keeps the definitions and, for each sequence of records, the stream
// position of its first record; the key itself is wiped.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "cedb/HostFile.h"
#include "cedb/StreamReader.h"
#include "cedb/Volume.h"

namespace nimbrel::cedb {

class ReadableVolume : public Volume {
public:
    // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
    // ERROR_BAD_FORMAT (not a volume file of this format), ERROR_INVALID_PASSWORD
    // (the password does not open it, or its header was changed),
    // ERROR_INVALID_DATA (cut short or changed after the header).
    static DWORD Mount(const std::filesystem::path& path, std::span<const std::uint8_t> password,
                       std::shared_ptr<Volume>& volume);

    std::size_t DatabaseCount() const override { return databases_.size(); }
    const DatabaseDefinition& Definition(std::size_t database) const override;
    DWORD CreateDatabase(DatabaseDefinition definition, CEOID& oid) override;
    DWORD AppendRecord(std::size_t database, const CEPROPVAL* values, WORD count, CEOID& oid) override;
    DWORD OpenCursor(std::size_t database, std::size_t sequence, std::unique_ptr<RecordCursor>& cursor) override;

protected:
    DWORD Finish() override;

private:
    struct StoredDatabase {
        DatabaseDefinition definition;
        std::vector<StreamPosition> sequences;
    };

    ReadableVolume() = default;
    DWORD Verify(std::span<const std::uint8_t> password);
    DWORD VerifyContent(StreamReader& stream);

    HostFile file_;
    std::uint64_t size_ = 0;
    std::vector<StoredDatabase> databases_;
};

}  // namespace nimbrel::cedb
