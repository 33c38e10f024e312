/*
 * Wraps SQLite so that each thread works on its own connection, kept in a thread-local record
 * together with its transaction depth and its cached statements. Connection() is the gate: it
 * opens the database on first use and reopens it when the device generation has changed, dropping
 * what belonged to the old device. Statements and transactions go through it before they touch the
 * record. Transactions count their nesting in the shared depth, and only the outermost one talks
 * to SQLite. Failures come out as DeviceError, except in destructors, which must not throw.
 */
#include "device/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "device/DeviceDirectory.h"

namespace nimbrel::device {
namespace {

constexpr int BusyTimeoutMs = 30000;

struct ThreadConnection {
    sqlite3* handle = nullptr;
    unsigned generation = 0;
    int transactionDepth = 0;
    // The transparent comparison lets CachedStatement look up a string_view without building a
    // string first.
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> cachedStatements;

    ~ThreadConnection() { Close(); }

    void Close()
    {
        // Statements are finalized before the connection is closed; sqlite3_close_v2 would
        // otherwise keep the old database open until the last of them is gone.
        cachedStatements.clear();
        if (handle)
            sqlite3_close_v2(handle);
        handle = nullptr;
        transactionDepth = 0;
    }
};

thread_local ThreadConnection threadConnection;

std::mutex schemaMutex;
// Pairs of device generation and area already brought up to date by this process, guarded by
// schemaMutex. After a change of device the old pairs no longer match, so the new database gets
// its own check.
std::set<std::pair<unsigned, std::string>> appliedSchemas;

void ExecuteOn(sqlite3* db, const char* sql, std::string_view context)
{
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code == SQLITE_OK)
        return;
    std::string text = std::string(context) + ": " + (message ? message : sqlite3_errstr(code));
    sqlite3_free(message);
    throw DeviceError(text);
}

// Two processes opening a new device.db at once would both switch it to WAL,
// which needs the database alone; SQLite refuses one of them at once instead
// of waiting in the busy handler. So a connection is configured while holding
// a lock file in run/, which the other process waits for.
class ConfigurationLock {
public:
    ConfigurationLock()
    {
        const auto path = RunDirectory() / "device.db.lock";
        // Close-on-exec keeps a child process from inheriting the descriptor and holding the lock
        // with it. Each lock opens the file anew, so flock also makes threads of one process wait
        // for each other.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw DeviceError("cannot open " + path.string());
        while (::flock(fd_, LOCK_EX) != 0) {
            // A signal may interrupt the wait, which then starts again. On other errors the
            // descriptor is closed by hand, because no destructor runs when a constructor throws.
            if (errno != EINTR) {
                ::close(fd_);
                throw DeviceError("cannot lock " + path.string());
            }
        }
    }
    ~ConfigurationLock() { ::close(fd_); }
    ConfigurationLock(const ConfigurationLock&) = delete;
    ConfigurationLock& operator=(const ConfigurationLock&) = delete;

private:
    int fd_ = -1;
};

sqlite3* Open()
{
    // Must come before the lock, whose file lives in the run/ folder created here.
    EnsureLayout();
    ConfigurationLock lock;
    sqlite3* db = nullptr;
    const auto path = DatabasePath();
    const int code = sqlite3_open_v2(path.c_str(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It carries the message,
        // which is copied before the handle is closed.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close_v2(db);
        throw DeviceError("cannot open " + path.string() + ": " + message);
    }
    // Set before the first statement, so that the configuration below also waits for a busy
    // database.
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    try {
        ExecuteOn(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", "configuring device.db");
        ExecuteOn(db, "CREATE TABLE IF NOT EXISTS schema_version (area TEXT PRIMARY KEY, version INTEGER NOT NULL)",
            "creating the schema table");
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

}  // namespace

sqlite3* Connection()
{
    auto& connection = threadConnection;
    if (connection.handle && connection.generation == Generation())
        return connection.handle;
    connection.Close();
    // Noted before opening: if the device changes meanwhile, the number is already out of date and
    // the next call reopens. If Open throws, handle stays null and the next call tries again.
    connection.generation = Generation();
    connection.handle = Open();
    return connection.handle;
}

void CloseConnection()
{
    threadConnection.Close();
}

void Check(int code, std::string_view context)
{
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE)
        return;
    const char* message = threadConnection.handle ? sqlite3_errmsg(threadConnection.handle) : sqlite3_errstr(code);
    throw DeviceError(std::string(context) + ": " + message);
}

void Execute(std::string_view sql)
{
    ExecuteOn(Connection(), std::string(sql).c_str(), "device.db");
}

void EnsureSchema(const char* area, std::initializer_list<const char*> migrations)
{
    const auto key = std::make_pair(Generation(), std::string(area));
    {
        std::lock_guard lock(schemaMutex);
        if (appliedSchemas.count(key))
            return;
    }
    // The mutex is not held during the migration. Threads or processes that arrive together queue
    // at BEGIN IMMEDIATE, and the later one reads the version the first has stored.
    Transaction transaction;
    Statement read("SELECT version FROM schema_version WHERE area = ?1");
    read.Bind(1, area);
    std::int64_t version = read.Step() ? read.Int(0) : 0;
    int index = 0;
    for (const char* migration : migrations) {
        // Skips the steps already applied: with version 1 and three migrations, index 0 is passed
        // over, 1 and 2 run, and 3 is stored. This is why migrations may only be appended, not
        // reordered or removed.
        if (index++ < version)
            continue;
        Execute(migration);
    }
    if (static_cast<std::int64_t>(migrations.size()) > version) {
        Statement write("INSERT INTO schema_version (area, version) VALUES (?1, ?2) "
                        "ON CONFLICT(area) DO UPDATE SET version = excluded.version");
        write.Bind(1, area).Bind(2, static_cast<std::int64_t>(migrations.size())).Run();
    }
    transaction.Commit();
    std::lock_guard lock(schemaMutex);
    // Recorded only after Commit, so an area whose migration threw is tried again at the next
    // call.
    appliedSchemas.insert(key);
}

Statement::Statement(std::string_view sql)
{
    sqlite3* db = Connection();
    // Only the first SQL statement in the text is prepared; texts with several go through Execute.
    // On failure SQLite leaves statement_ null, so nothing needs finalizing.
    Check(sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr), "preparing a statement");
}

Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    Check(sqlite3_bind_int64(statement_, index, value), "binding");
    return *this;
}

Statement& Statement::Bind(int index, double value)
{
    Check(sqlite3_bind_double(statement_, index, value), "binding");
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step.
    Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT), "binding");
    return *this;
}

Statement& Statement::BindBlob(int index, const void* data, std::size_t size)
{
    // A zero-length blob is still a blob, not NULL.
    static const char empty = 0;
    Check(sqlite3_bind_blob64(statement_, index, data ? data : &empty, size, SQLITE_TRANSIENT), "binding");
    return *this;
}

Statement& Statement::BindNull(int index)
{
    Check(sqlite3_bind_null(statement_, index), "binding");
    return *this;
}

bool Statement::Step()
{
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    Check(code, "running a statement");
    return false;
}

void Statement::Run()
{
    while (Step()) {
    }
}

void Statement::Reset()
{
    sqlite3_reset(statement_);
    // Resetting alone keeps the bound values; clearing them makes a parameter that is not bound
    // again NULL instead of a leftover.
    sqlite3_clear_bindings(statement_);
}

bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t Statement::Int(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

double Statement::Double(int column) const
{
    return sqlite3_column_double(statement_, column);
}

std::string Statement::Text(int column) const
{
    // The text is fetched before its length because fetching may convert the value and change its
    // size. NULL comes back as an empty string; IsNull tells the two apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text)
        return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::vector<std::uint8_t> Statement::Blob(int column) const
{
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
    if (!data)
        return {};
    return std::vector<std::uint8_t>(data, data + size);
}

const void* Statement::BlobData(int column) const
{
    // The memory belongs to SQLite and is good only until the next Step, Reset or destruction of
    // the statement, or a conversion of the column. It is null for an empty blob.
    return sqlite3_column_blob(statement_, column);
}

std::size_t Statement::BlobSize(int column) const
{
    return static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
}

Transaction::Transaction()
{
    // Opens or reopens the connection before the depth is counted, since closing an old connection
    // sets the depth back to 0.
    Connection();
    if (threadConnection.transactionDepth++ > 0)
        return;
    try {
        Execute("BEGIN IMMEDIATE");
    } catch (...) {
        // The destructor will not run after this throw, so the depth is put back here.
        --threadConnection.transactionDepth;
        throw;
    }
    outermost_ = true;
}

Transaction::~Transaction()
{
    // An inner transaction left without Commit only lowers the depth; its writes stay part of the
    // outermost one and share its fate.
    if (!done_) {
        --threadConnection.transactionDepth;
        if (outermost_ && threadConnection.handle)
            sqlite3_exec(threadConnection.handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::Commit()
{
    if (done_)
        return;
    // If COMMIT throws, done_ is still false and the destructor rolls back.
    if (outermost_)
        Execute("COMMIT");
    done_ = true;
    --threadConnection.transactionDepth;
}

Statement& CachedStatement(std::string_view sql)
{
    // Comes before the lookup, because a change of device empties the cache. Entries stay until
    // the connection closes, so the SQL text should use parameters rather than built-in values,
    // which would add an entry for each value.
    Connection();
    auto& cache = threadConnection.cachedStatements;
    auto found = cache.find(sql);
    if (found == cache.end())
        found = cache.emplace(std::string(sql), std::make_unique<Statement>(sql)).first;
    found->second->Reset();
    return *found->second;
}

ReadTransaction::ReadTransaction()
{
    Connection();
    if (threadConnection.transactionDepth++ > 0)
        return;
    try {
        // A deferred transaction takes its snapshot at the first read, not here, and does not ask
        // for the write lock.
        CachedStatement("BEGIN DEFERRED").Run();
    } catch (...) {
        --threadConnection.transactionDepth;
        throw;
    }
    outermost_ = true;
}

ReadTransaction::~ReadTransaction()
{
    --threadConnection.transactionDepth;
    if (!outermost_ || !threadConnection.handle)
        return;
    // Nothing was written: ending the transaction only gives up the snapshot.
    try {
        CachedStatement("COMMIT").Run();
    } catch (...) {
        sqlite3_exec(threadConnection.handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::int64_t LastInsertRowId()
{
    // Belongs to this thread's connection, so inserts by other threads or processes do not disturb
    // it; ask before the next insert on this thread.
    return sqlite3_last_insert_rowid(Connection());
}

int Changes()
{
    return sqlite3_changes(Connection());
}

}  // namespace nimbrel::device
