// Holders for the memory the messaging API hands out: blocks of
// MAPIAllocateBuffer (tag arrays, property values, problem arrays) and row
// sets, whose rows' values FreeProws frees with them.
#pragma once

#include <memory>

#include "cemapi.h"

struct MapiBufferFree {
    void operator()(void* block) const { MAPIFreeBuffer(block); }
};
template <typename T>
using MapiBuffer = std::unique_ptr<T, MapiBufferFree>;

struct RowSetFree {
    void operator()(SRowSet* rows) const { FreeProws(rows); }
};
using RowSet = std::unique_ptr<SRowSet, RowSetFree>;
