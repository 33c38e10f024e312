// ChooseContactId: the chooser's answer is returned, and the caller's id is
// written only when a contact was chosen.
#include <gtest/gtest.h>

#include "UtilsTesting.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

constexpr DWORD Untouched = 0xC0FFEE;

TEST(ChooseContactId, LeavesTheIdAloneWhenNothingWasChosen)
{
    TempDevice device;
    DWORD id = Untouched;
    // FIXME: the platform's chooser has no dialog yet and answers every valid
    // request with E_NOTIMPL (an invalid one with E_INVALIDARG, so this also
    // shows that the request passes its checks). Once the dialog exists, add
    // a contact, choose it with the keys (S_OK and its object id written) and
    // leave the chooser with Back (the cancel result, the id untouched).
    EXPECT_EQ(Utils().ChooseContactId(nullptr, &id), E_NOTIMPL);
    EXPECT_EQ(id, Untouched);
}

TEST(ChooseContactId, RefusesNoId)
{
    TempDevice device;
    EXPECT_EQ(Utils().ChooseContactId(nullptr, nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace nimbrel::test
