// A cached statement of this thread's connection for the length of one use:
// reset when the use ends, so that no statement keeps a read transaction of
// device.db open between calls of the API.
#pragma once

#include <string_view>

#include "device/Database.h"

namespace nimbrel::mapi {

class Query {
public:
    explicit Query(std::string_view sql) : statement_(device::CachedStatement(sql)) {}
    ~Query() { statement_.Reset(); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    device::Statement* operator->() const { return &statement_; }
    device::Statement& operator*() const { return statement_; }

private:
    device::Statement& statement_;
};

}  // namespace nimbrel::mapi
