// install: what the program's installer sets on the device. `install
// backup-password` reads the password of backup volumes from standard input
// (one line, so that it shows neither on the command line nor in the shell's
// history) and stores it protected with the device key, where the program
// reads it; `--reset` goes back to the program's default password.
#include <iostream>
#include <string>

#include "Commands.h"
#include "app/BackupPasswordSetting.h"
#include "kernel/Unicode.h"

namespace nimbrel::tool {
namespace {

std::string HexResult(HRESULT result)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        text += digits[(static_cast<DWORD>(result) >> shift) & 0xF];
    return text;
}

// A text read from the user that is wiped when the command is done with it.
template <typename Text>
struct Wiped {
    ~Wiped()
    {
        volatile auto* p = text.data();
        for (std::size_t i = 0; i < text.size(); ++i)
            p[i] = 0;
    }
    Text text;
};

void InstallBackupPassword(bool reset)
{
    if (reset) {
        const HRESULT result = BackupPasswordSetting::Reset();
        if (FAILED(result))
            throw CommandError("install backup-password: cannot remove the password (" + HexResult(result) + ")");
        std::cout << "backup password: the program's default\n";
        return;
    }
    Wiped<std::string> line;
    if (!std::getline(std::cin, line.text))
        throw CommandError("install backup-password: give the password as one line on standard input");
    if (!line.text.empty() && line.text.back() == '\r')
        line.text.pop_back();
    Wiped<std::u16string> password{kernel::FromUtf8(line.text)};
    const HRESULT result = BackupPasswordSetting::Store(password.text.c_str());
    if (result == E_INVALIDARG)
        throw CommandError("install backup-password: the password must have 1 to " +
                           std::to_string(BackupPasswordSetting::MaximumLength) + " characters");
    if (FAILED(result))
        throw CommandError("install backup-password: cannot store the password (" + HexResult(result) + ")");
    std::cout << "backup password: set (" << password.text.size() << " characters, stored protected)\n";
}

}  // namespace

void AddInstallCommands(CLI::App& app)
{
    auto* install = app.add_subcommand("install", "settings that the program's installer makes");
    install->require_subcommand(1);

    auto* password = install->add_subcommand("backup-password",
        "read the password of backup volumes from standard input and store it protected with the device key");
    auto reset = std::make_shared<bool>(false);
    password->add_flag("--reset", *reset, "remove the installation's password: the program's default applies");
    password->callback([reset] { InstallBackupPassword(*reset); });
}

}  // namespace nimbrel::tool
