// The composers: each call becomes one request to the messaging application
// with exactly the fields the platform was given.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "UtilsTesting.h"
#include "device/Requests.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

using nlohmann::json;

// The fields of a composer request, every one of them named.
json Fields(DWORD flags, json to, json subject, json body, json attachments, const char* account)
{
    // The count is taken from the array, so the two fields cannot disagree. No attachments means
    // an empty array and 0, not null.
    const auto count = attachments.size();
    return json{{"dwFlags", flags}, {"pszTo", to}, {"pszCc", nullptr}, {"pszBcc", nullptr}, {"pszSubject", subject},
        {"pszBody", body}, {"pszAttachments", attachments}, {"cAttachments", count}, {"pszAccount", account}};
}

LPCWSTR Attachments[] = {u"\\My Documents\\Nimbrel Export.csv", u"\\My Documents\\Nimbrel Backup.nbk"};

// The call is kept as a function because the table is built before a test has its device; it runs
// inside the test body.
struct ComposeCase {
    std::string name;
    std::function<HRESULT()> compose;
    json fields;
};

// Mail requests have flags 1 and the account ActiveSync, text messages 2 and SMS. An argument
// given as null must be recorded as null and not as an empty string, which the cases without
// subject or recipient check. The UTF-16 arguments are expected as UTF-8 in the request.
const ComposeCase ComposeCases[] = {
    {"support mail", [] { return Utils().ComposeSupportMail(u"Nimbrel 2.1"); },
        Fields(1, NIMBREL_SUPPORT_NAME " <" NIMBREL_SUPPORT_ADDRESS ">", "Nimbrel 2.1", nullptr, json::array(),
            "ActiveSync")},
    {"support mail without subject", [] { return Utils().ComposeSupportMail(nullptr); },
        Fields(1, NIMBREL_SUPPORT_NAME " <" NIMBREL_SUPPORT_ADDRESS ">", nullptr, nullptr, json::array(),
            "ActiveSync")},
    {"mail with text", [] { return Utils().ComposeMailWithText(u"Try Nimbrel", u"It sends texts later."); },
        Fields(1, nullptr, "Try Nimbrel", "It sends texts later.", json::array(), "ActiveSync")},
    {"text message", [] { return Utils().ComposeSms(u"Anna Berg <+15550100200>; +15550100300"); },
        Fields(2, "Anna Berg <+15550100200>; +15550100300", nullptr, nullptr, json::array(), "SMS")},
    {"text message without recipient", [] { return Utils().ComposeSms(nullptr); },
        Fields(2, nullptr, nullptr, nullptr, json::array(), "SMS")},
    {"mail with attachments",
        [] { return Utils().ComposeMail(u"me@example.org", u"Backup", u"Attached.", Attachments, 2); },
        Fields(1, "me@example.org", "Backup", "Attached.",
            json::array({"\\My Documents\\Nimbrel Export.csv", "\\My Documents\\Nimbrel Backup.nbk"}), "ActiveSync")},
    {"mail with nothing", [] { return Utils().ComposeMail(nullptr, nullptr, nullptr, nullptr, 0); },
        Fields(1, nullptr, nullptr, nullptr, json::array(), "ActiveSync")},
};

class ComposeTest : public testing::TestWithParam<ComposeCase> {
protected:
    // Constructed before the test body and destroyed after it, so the call and the reading of its
    // request use the same device.
    TempDevice device_;
};

TEST_P(ComposeTest, RecordsOneRequestWithTheFields)
{
    // Sets a known cursor first, so that the last check can tell whether the call put it back.
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    ASSERT_EQ(GetParam().compose(), S_OK);
    const auto requests = device::ListRequests();
    // Exactly one request is required before the first is read: none would make the index invalid,
    // and a second would mean the call was sent twice.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, "compose");
    EXPECT_EQ(requests[0].fields, GetParam().fields);
    EXPECT_EQ(GetCursor(), arrow) << "the cursor from before the call is back";
}

INSTANTIATE_TEST_SUITE_P(Composers, ComposeTest, testing::ValuesIn(ComposeCases), NameOfCase());

TEST(ComposeMail, ReturnsTheComposersRefusalAndRestoresTheCursor)
{
    TempDevice device;
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    // Attachments counted but not given.
    EXPECT_EQ(Utils().ComposeMail(u"me@example.org", nullptr, nullptr, nullptr, 1), E_INVALIDARG);
    // The cursor must come back on the failing path too.
    EXPECT_EQ(GetCursor(), arrow);
    // A refused call must leave no request behind.
    EXPECT_TRUE(device::ListRequests().empty());
}

}  // namespace
}  // namespace nimbrel::test
