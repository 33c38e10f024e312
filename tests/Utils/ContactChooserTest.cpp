// ChooseContactId: the chooser's answer is returned, and the caller's id is
// written only when a contact was chosen. The platform's chooser is driven
// with the phone's keys whenever its thread waits for input.
#include <gtest/gtest.h>

#include <vector>

#include "windows.h"

#include "UtilsTesting.h"
#include "controls/DialogAccess.h"
#include "pim/ContactStore.h"
#include "support/TempDevice.h"
#include "user/DialogInfo.h"
#include "user/Keyboard.h"
#include "user/TestHook.h"

namespace nimbrel::test {
namespace {

constexpr DWORD Untouched = 0xC0FFEE;

// Presses the keys one at a time, each once the chooser is in front and idle.
class ChooserKeys {
public:
    explicit ChooserKeys(std::vector<UINT> keys) : keys_(std::move(keys))
    {
        user::test::SetIdleHook([this] {
            const HWND front = GetForegroundWindow();
            if (!front || user::DialogTemplateId(front) != controls::kContactChooserTemplateId)
                return;
            if (next_ < keys_.size())
                user::PressKey(keys_[next_++]);
        });
    }
    ~ChooserKeys() { user::test::SetIdleHook(nullptr); }

private:
    std::vector<UINT> keys_;
    std::size_t next_ = 0;
};

class ChooseContactId : public ::testing::Test {
protected:
    ChooseContactId()
    {
        pim::AddContact({0, u"Anna Berg", u"+1 555 0100 106", u"", u""});
        bo_ = pim::AddContact({0, u"Bo Lind", u"+1 555 0100 101", u"", u""});
    }

    TempDevice device_;
    DWORD bo_ = 0;
};

TEST_F(ChooseContactId, WritesTheChosenContactsId)
{
    DWORD id = Untouched;
    ChooserKeys keys({VK_DOWN, VK_RETURN});
    EXPECT_EQ(Utils().ChooseContactId(nullptr, &id), S_OK);
    EXPECT_EQ(id, bo_);
}

TEST_F(ChooseContactId, LeavesTheIdAloneWhenNothingWasChosen)
{
    DWORD id = Untouched;
    ChooserKeys keys({VK_ESCAPE});
    EXPECT_EQ(Utils().ChooseContactId(nullptr, &id), HRESULT_FROM_WIN32(ERROR_CANCELLED));
    EXPECT_EQ(id, Untouched);
}

TEST_F(ChooseContactId, RefusesNoId)
{
    EXPECT_EQ(Utils().ChooseContactId(nullptr, nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace nimbrel::test
