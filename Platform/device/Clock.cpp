/*
 * Works out the device's time from a single row in device.db: an offset to the host clock while it
 * runs, a fixed instant while it is frozen. Reads load the row afresh, and NowMicros passes it
 * through Reading. Changes load, adjust and store the row inside one write transaction, so two
 * processes changing the clock at once cannot lose each other's update.
 */
#include "device/Clock.h"

#include <chrono>

#include "device/Database.h"

namespace nimbrel::device {
namespace {

struct ClockState {
    std::int64_t offset = 0;
    bool frozen = false;
    std::int64_t frozenAt = 0;
};

void EnsureClockSchema()
{
    EnsureSchema("clock", {"CREATE TABLE clock (id INTEGER PRIMARY KEY CHECK (id = 1), "
                           "offset_us INTEGER NOT NULL, frozen INTEGER NOT NULL, frozen_at_us INTEGER NOT NULL);"
                           "INSERT INTO clock (id, offset_us, frozen, frozen_at_us) VALUES (1, 0, 0, 0)"});
}

ClockState ReadState()
{
    EnsureClockSchema();
    Statement read("SELECT offset_us, frozen, frozen_at_us FROM clock WHERE id = 1");
    ClockState state;
    if (read.Step()) {
        state.offset = read.Int(0);
        state.frozen = read.Int(1) != 0;
        state.frozenAt = read.Int(2);
    }
    return state;
}

void WriteState(const ClockState& state)
{
    Statement write("UPDATE clock SET offset_us = ?1, frozen = ?2, frozen_at_us = ?3 WHERE id = 1");
    write.Bind(1, state.offset).Bind(2, state.frozen ? 1 : 0).Bind(3, state.frozenAt).Run();
}

std::int64_t Reading(const ClockState& state, std::int64_t hostNow)
{
    return state.frozen ? state.frozenAt : hostNow + state.offset;
}

}  // namespace

std::int64_t HostNowMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t NowMicros()
{
    return Reading(ReadState(), HostNowMicros());
}

void SetClock(std::int64_t utcMicros)
{
    // Called before the transaction so that, unless the caller already holds one, creating the
    // table commits on its own and a rollback here leaves it in place.
    EnsureClockSchema();
    Transaction transaction;
    ClockState state = ReadState();
    if (state.frozen)
        state.frozenAt = utcMicros;
    else
        state.offset = utcMicros - HostNowMicros();
    WriteState(state);
    transaction.Commit();
}

void AdvanceClock(std::int64_t micros)
{
    EnsureClockSchema();
    Transaction transaction;
    ClockState state = ReadState();
    if (state.frozen)
        state.frozenAt += micros;
    else
        state.offset += micros;
    WriteState(state);
    transaction.Commit();
}

void FreezeClock()
{
    EnsureClockSchema();
    Transaction transaction;
    ClockState state = ReadState();
    if (!state.frozen) {
        // Read while frozen is still false, because Reading would otherwise hand back the old
        // frozenAt. With host time 1000 and offset 50 the clock stops at 1050.
        state.frozenAt = Reading(state, HostNowMicros());
        state.frozen = true;
        WriteState(state);
    }
    transaction.Commit();
}

void RunClock()
{
    EnsureClockSchema();
    Transaction transaction;
    ClockState state = ReadState();
    if (state.frozen) {
        // Picks the offset that lets the reading go on without a jump: frozen at 1050 with the
        // host now at 1300 gives -250, and 1300 - 250 is 1050 again.
        state.offset = state.frozenAt - HostNowMicros();
        state.frozen = false;
        WriteState(state);
    }
    transaction.Commit();
}

bool ClockFrozen()
{
    return ReadState().frozen;
}

}  // namespace nimbrel::device
