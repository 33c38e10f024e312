/*
 * Translates paths between the device's form and the host's directory tree. One direction cuts a
 * device path into names at its separators, checks them and joins them to the root; the other
 * strips the root from a host path and writes the rest with backslashes. Neither asks whether the
 * file exists.
 */
#include "kernel/DevicePath.h"

#include <vector>

#include "device/DeviceDirectory.h"
#include "kernel/Unicode.h"

namespace nimbrel::kernel {
namespace {

bool IsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// Characters that the device file system does not allow in a name.
bool IsForbidden(char16_t c)
{
    return c < 0x20 || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|';
}

}  // namespace

DWORD DevicePathToHost(LPCWSTR devicePath, std::filesystem::path& hostPath)
{
    if (!devicePath || !*devicePath)
        return ERROR_INVALID_PARAMETER;
    const std::u16string_view path(devicePath);
    // MAX_PATH counts the closing zero, so the longest path accepted has 259 characters.
    if (path.size() >= MAX_PATH)
        return ERROR_FILENAME_EXCED_RANGE;
    std::vector<std::u16string> parts;
    std::u16string current;
    auto finishPart = [&]() -> DWORD {
        // Empty parts come from leading, doubled or trailing separators: "\a\\b\" gives just the
        // parts a and b.
        if (current.empty() || current == u".") {
            current.clear();
            return ERROR_SUCCESS;
        }
        // Refused even where it would stay inside the root, as in "\a\..\b".
        if (current == u"..")
            return ERROR_ACCESS_DENIED;
        parts.push_back(current);
        current.clear();
        return ERROR_SUCCESS;
    };
    for (char16_t c : path) {
        if (IsSeparator(c)) {
            if (const DWORD error = finishPart())
                return error;
            continue;
        }
        if (IsForbidden(c))
            return ERROR_INVALID_NAME;
        current.push_back(c);
    }
    if (const DWORD error = finishPart())
        return error;
    std::filesystem::path result = device::FileSystemRoot();
    // No part contains a separator, so joining cannot replace the root with an absolute path.
    for (const auto& part : parts)
        result /= ToUtf8(part);
    hostPath = result;
    return ERROR_SUCCESS;
}

std::u16string HostPathToDevice(const std::filesystem::path& hostPath)
{
    const auto root = device::FileSystemRoot().lexically_normal();
    const auto relative = hostPath.lexically_normal().lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        return {};
    std::u16string result;
    for (const auto& part : relative) {
        if (part == ".")
            continue;
        result += u'\\';
        result += FromUtf8(part.string());
    }
    // The root itself has the relative path ".", whose only part is skipped, so it becomes "\".
    return result.empty() ? std::u16string(u"\\") : result;
}

}  // namespace nimbrel::kernel
