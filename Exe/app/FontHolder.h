// A font owned by one holder and deleted with it.
#pragma once

#include <memory>
#include <type_traits>

#include "windows.h"

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};

using FontHolder = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;
