// Drawing objects (fonts, brushes, pens, icons) and device contexts live in
// one process-wide table: every HFONT, HBRUSH, HPEN, HICON and HDC the
// drawing area hands out is a number looked up there, so a stale, deleted or
// made-up handle is refused instead of being dereferenced.
#pragma once

#include <atomic>
#include <memory>

#include "windef.h"

namespace nimbrel::gdi {

enum class ObjectKind { Font, Brush, Pen, Icon, DeviceContext };

class GdiObject {
public:
    virtual ~GdiObject() = default;
    virtual ObjectKind Kind() const = 0;

    void* Handle() const { return handle_; }

    // Stock objects are never deleted; DeleteObject accepts them and does nothing.
    bool IsStock() const { return stock_; }
    void MarkStock() { stock_ = true; }

    // How many device contexts have the object selected; a selected object
    // cannot be deleted.
    void AddSelection() { ++selections_; }
    void RemoveSelection() { --selections_; }
    bool IsSelected() const { return selections_.load() > 0; }

private:
    friend void* InsertObject(std::shared_ptr<GdiObject> object);
    void* handle_ = nullptr;
    bool stock_ = false;
    std::atomic<int> selections_{0};
};

// Enters an object in the table and returns its new handle.
void* InsertObject(std::shared_ptr<GdiObject> object);

// The object behind a handle, or null for a handle that is not in the table.
std::shared_ptr<GdiObject> LookupObject(const void* handle);

template <typename T>
std::shared_ptr<T> LookupObjectAs(const void* handle)
{
    return std::dynamic_pointer_cast<T>(LookupObject(handle));
}

// Takes a handle out of the table; false when it was not there.
bool RemoveObject(const void* handle);

}  // namespace nimbrel::gdi
