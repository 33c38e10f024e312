// A volume being made. The mount derives the key from the password with a
// fresh salt and creates a temporary file next to the volume file, so a path
// that cannot be written fails at once. Records go to spools as they are
// written; the unmount writes the volume file (VolumeFormat.h) into the
// temporary file and renames it over the volume file, so an earlier volume
// stays whole until the new one is complete.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "cedb/HostFile.h"
#include "cedb/SecretKey.h"
#include "cedb/Volume.h"
#include "cedb/VolumeFormat.h"
#include "cedb/WritableDatabase.h"

namespace nimbrel::cedb {

class StreamWriter;

class WritableVolume : public Volume {
public:
    // ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED and the like for a path that
    // cannot be written; ERROR_NOT_ENOUGH_MEMORY when the key derivation fails.
    static DWORD Create(const std::filesystem::path& target, std::span<const std::uint8_t> password,
                        std::shared_ptr<Volume>& volume);
    ~WritableVolume() override;

    std::size_t DatabaseCount() const override { return databases_.size(); }
    const DatabaseDefinition& Definition(std::size_t database) const override;
    DWORD CreateDatabase(DatabaseDefinition definition, CEOID& oid) override;
    DWORD AppendRecord(std::size_t database, const CEPROPVAL* values, WORD count, CEOID& oid) override;
    DWORD OpenCursor(std::size_t database, std::size_t sequence, std::unique_ptr<RecordCursor>& cursor) override;

protected:
    DWORD Finish() override;

private:
    explicit WritableVolume(std::filesystem::path target);
    DWORD NextOid(CEOID& oid);
    DWORD WriteContent(StreamWriter& stream, std::span<const std::uint8_t> additionalData);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    HostFile file_;
    SecretKey key_;
    VolumeHeader header_;
    std::vector<std::unique_ptr<WritableDatabase>> databases_;
    CEOID nextOid_ = 1;
};

}  // namespace nimbrel::cedb
