#include "app/UpdatePage.h"

#include "shellapi.h"
#include "strsafe.h"

#include "app/AppGlobals.h"

#ifndef NIMBREL_VENDOR_WEB
#error "the build defines the vendor's web address (cmake/NimbrelConfig.cmake)"
#endif

namespace {

// The vendor's web address (scheme and host), then the page's path and its
// query. The address is an argument rather than part of the format, so that
// a '%' in it stays what it is.
constexpr LPCWSTR VendorWeb = u"" NIMBREL_VENDOR_WEB;
constexpr LPCWSTR UpdatePageFormat = u"%s/mobile/update.aspx?id=%d&ver=%s";
// What the page knows the program by.
constexpr int ProductNumber = 1;
constexpr LPCWSTR VersionText = u"1.2";

constexpr std::size_t AddressCapacity = 512;

}  // namespace

HRESULT OpenUpdatePage()
{
    WCHAR address[AddressCapacity] = {};
    if (FAILED(StringCchPrintfW(address, AddressCapacity, UpdatePageFormat, VendorWeb, ProductNumber, VersionText)))
        return E_FAIL;

    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof(info);
    info.lpVerb = u"open";
    info.lpFile = address;
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteEx(&info))
        return E_FAIL;
    PostMessageW(App.MainWindow.Window, WM_CLOSE, 0, 0);
    return S_OK;
}
