// device.db: one SQLite database shared by every process of the device.
// Each thread has its own connection (WAL mode, busy timeout), opened on first
// use; each platform area declares its own tables with EnsureSchema.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/DeviceError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nimbrel::device {

// This thread's connection to the current device's device.db. Creates the
// device layout and the database when they do not exist yet.
sqlite3* Connection();

// Closes this thread's connection (the next Connection() opens a new one).
void CloseConnection();

// Brings an area's tables to the newest version: migrations[i] takes the
// area from version i to i + 1. Runs once per process and device.
void EnsureSchema(const char* area, std::initializer_list<const char*> migrations);

// Runs one or more statements without results.
void Execute(std::string_view sql);

// A prepared statement on this thread's connection.
class Statement {
public:
    explicit Statement(std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1.
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& Bind(int index, unsigned value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    Statement& BindBlob(int index, const void* data, std::size_t size);
    Statement& BindNull(int index);

    // Advances to the next row; false when there is none.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();
    void Reset();

    // Columns are numbered from 0.
    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;
    const void* BlobData(int column) const;
    std::size_t BlobSize(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back when not committed. Nested
// transactions on one thread join the outermost one.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    bool outermost_ = false;
    bool done_ = false;
};

// A statement prepared once per thread connection and kept with it, for
// statements that run many times (one row of a table walk, one property).
// It comes back reset, with its bindings cleared. The connection owns it: it
// goes away with the connection, and no caller keeps it across a call that
// may run the same SQL text.
Statement& CachedStatement(std::string_view sql);

// BEGIN ... COMMIT around reads that belong together: one snapshot and one
// lock of device.db for several statements instead of one each. Nothing may
// be written inside (a write would have to upgrade the snapshot). Joins an
// outer transaction of the thread.
class ReadTransaction {
public:
    ReadTransaction();
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    bool outermost_ = false;
};

std::int64_t LastInsertRowId();
int Changes();

// Throws DeviceError with the connection's message when code is an error.
void Check(int code, std::string_view context);

}  // namespace nimbrel::device
