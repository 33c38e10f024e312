// Helpers of the contacts suites: COM for the test's thread, owned BSTRs
// and interface references, and the contacts application logged on.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "windows.h"
#include "pimstore.h"

#include "support/TempDevice.h"

namespace nimbrel::test {

struct BstrFree {
    void operator()(OLECHAR* text) const { SysFreeString(text); }
};
using OwnedBstr = std::unique_ptr<OLECHAR, BstrFree>;

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename T>
using ComRef = std::unique_ptr<T, ComRelease>;

// Reads one BSTR property: the text, or the failure.
template <typename Object, typename Getter>
HRESULT ReadText(Object* object, Getter getter, std::u16string& text)
{
    BSTR value = nullptr;
    const HRESULT result = (object->*getter)(&value);
    OwnedBstr owned(value);
    if (SUCCEEDED(result)) {
        EXPECT_NE(value, nullptr) << "a text property is never a null BSTR";
        text = value ? std::u16string(value, SysStringLen(value)) : std::u16string();
    }
    return result;
}

// A fresh device and the contacts application made as a program makes it.
class ContactsApp {
public:
    ContactsApp()
    {
        EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        void* object = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &object),
            S_OK);
        app_.reset(static_cast<IPOutlookApp*>(object));
    }
    ~ContactsApp()
    {
        app_.reset();
        CoUninitialize();
    }

    IPOutlookApp* App() const { return app_.get(); }

private:
    TempDevice device_;
    ComRef<IPOutlookApp> app_;
};

}  // namespace nimbrel::test
