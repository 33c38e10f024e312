/*
 * Checks the SQLite layer of a device: its files and journal mode, its schema steps, rollback, and
 * writing from several processes and threads at once. The tests share a one-table counter schema,
 * and rows show up in its count only if their transaction was committed.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "device/Database.h"
#include "device/DeviceDirectory.h"
#include "support/TempDevice.h"

namespace nimbrel::device {
namespace {

void EnsureCounterSchema()
{
    EnsureSchema("test-counter", {"CREATE TABLE counter (id INTEGER PRIMARY KEY, writer INTEGER NOT NULL)"});
}

void WriteRows(int writer, int rows)
{
    EnsureCounterSchema();
    for (int i = 0; i < rows; ++i) {
        // One transaction per row makes the writers compete for the database 40 times each instead
        // of once.
        Transaction transaction;
        Statement insert("INSERT INTO counter (writer) VALUES (?1)");
        // The id is left out, so SQLite assigns it and writers cannot collide on it.
        insert.Bind(1, writer).Run();
        transaction.Commit();
    }
}

std::int64_t CountRows()
{
    Statement count("SELECT COUNT(*) FROM counter");
    // COUNT(*) without grouping yields exactly one row, even for an empty table.
    count.Step();
    return count.Int(0);
}

TEST(Database, CreatesLayoutAndWalDatabase)
{
    test::TempDevice device;
    Statement mode("PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.Text(0), "wal");
    EXPECT_TRUE(std::filesystem::is_directory(device.Path() / "fs"));
    EXPECT_TRUE(std::filesystem::is_directory(device.Path() / "run"));
}

TEST(Database, SchemaMigrationsRunOnceAndRecordTheirVersion)
{
    test::TempDevice device;
    EnsureSchema("test-area", {"CREATE TABLE a (x)", "CREATE TABLE b (y)"});
    // Running the steps again would fail, because table a already exists.
    EnsureSchema("test-area", {"CREATE TABLE a (x)", "CREATE TABLE b (y)"});
    Statement version("SELECT version FROM schema_version WHERE area = 'test-area'");
    ASSERT_TRUE(version.Step());
    // Two steps in the list give version 2.
    EXPECT_EQ(version.Int(0), 2);
}

TEST(Database, RolledBackTransactionLeavesNothing)
{
    test::TempDevice device;
    EnsureCounterSchema();
    {
        Transaction transaction;
        Statement("INSERT INTO counter (writer) VALUES (1)").Run();
    }
    // The block above ended without Commit, so its insert must be undone.
    EXPECT_EQ(CountRows(), 0);
}

TEST(Database, ConcurrentWritersInProcessesAndThreadsLoseNothing)
{
    test::TempDevice device;
    EnsureCounterSchema();
    constexpr int Processes = 4;
    constexpr int Threads = 3;
    constexpr int Rows = 40;
    std::vector<pid_t> children;
    for (int p = 0; p < Processes; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // An SQLite connection must not be carried across a fork, so the child drops the
            // inherited one before it writes.
            CloseConnection();
            try {
                WriteRows(100 + p, Rows);
            } catch (...) {
                _exit(1);
            }
            // _exit keeps the child from returning into the test runner and from running the
            // parent's exit handlers.
            _exit(0);
        }
        children.push_back(child);
    }
    // Threads start after the forks, so no child is copied from a process with writers running.
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([t] { WriteRows(t, Rows); });
    for (auto& thread : threads)
        thread.join();
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // (4 + 3) * 40 makes 280 rows; a lost write lowers the count.
    EXPECT_EQ(CountRows(), (Processes + Threads) * Rows);
}

}  // namespace
}  // namespace nimbrel::device
