// A text the contacts application handed out as a BSTR, owned by one holder
// and freed with it.
#pragma once

#include <memory>

#include "windows.h"
#include "oleauto.h"

struct BstrDeleter {
    void operator()(OLECHAR* text) const { SysFreeString(text); }
};

using OwnedBstr = std::unique_ptr<OLECHAR, BstrDeleter>;
