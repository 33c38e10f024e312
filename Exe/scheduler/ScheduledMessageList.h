// Every scheduled text stored in the registry, in the order the registry
// lists their keys. Nobody keeps a list between operations: each dialog and
// each scheduled run makes its own, reloads it when it needs the current
// state and destroys it afterwards, so the registry is the only shared state.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "scheduler/ScheduledMessage.h"
#include "windows.h"

class ScheduledMessageList {
public:
    ScheduledMessageList() = default;
    virtual ~ScheduledMessageList();
    ScheduledMessageList(const ScheduledMessageList&) = delete;
    ScheduledMessageList& operator=(const ScheduledMessageList&) = delete;

    // Replaces the entries with the stored texts; a key that does not load
    // is left out (and left alone in the registry). Always S_OK.
    virtual HRESULT Reload();

    std::size_t Count() const { return messages_.size(); }
    bool Empty() const { return messages_.empty(); }
    ScheduledMessage& At(std::size_t index) const { return *messages_[index]; }

private:
    std::vector<std::unique_ptr<ScheduledMessage>> messages_;
};
