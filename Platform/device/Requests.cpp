/*
 * Keeps a log in device.db of what was asked of the platform, each entry with a kind, the device
 * time and its details as JSON text. RecordRequest appends a row and ListRequests reads them back,
 * oldest first.
 */
#include "device/Requests.h"

#include "device/Clock.h"
#include "device/Database.h"

namespace nimbrel::device {
namespace {

void EnsureRequestSchema()
{
    EnsureSchema("requests", {
        "CREATE TABLE platform_request (id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, "
        "time INTEGER NOT NULL, fields TEXT NOT NULL)",
    });
}

}  // namespace

std::int64_t RecordRequest(std::string_view kind, const nlohmann::json& fields)
{
    EnsureRequestSchema();
    // Texts that are not valid UTF-8 are stored with replacement characters
    // rather than refused: a request is a record of what was asked.
    const std::string text = fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Statement insert("INSERT INTO platform_request (kind, time, fields) VALUES (?1, ?2, ?3)");
    // The time is the device clock's, so entries made while it is frozen share one time; the
    // growing id keeps their order. NowMicros runs before the insert, so LastInsertRowId below
    // still refers to this row.
    insert.Bind(1, kind).Bind(2, NowMicros()).Bind(3, text).Run();
    return LastInsertRowId();
}

std::vector<Request> ListRequests()
{
    EnsureRequestSchema();
    std::vector<Request> requests;
    Statement select("SELECT id, kind, time, fields FROM platform_request ORDER BY id");
    while (select.Step()) {
        Request request;
        request.id = select.Int(0);
        request.kind = select.Text(1);
        request.timeUtcMicros = select.Int(2);
        // Parsing without exceptions yields a discarded value for broken text. It becomes an empty
        // object, so one bad row does not hide the rest.
        request.fields = nlohmann::json::parse(select.Text(3), nullptr, false);
        if (request.fields.is_discarded())
            request.fields = nlohmann::json::object();
        requests.push_back(std::move(request));
    }
    return requests;
}

}  // namespace nimbrel::device
