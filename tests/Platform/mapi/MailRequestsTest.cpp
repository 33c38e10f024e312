// The composer and the account switch are recorded as requests with every
// field, and refuse what the platform refuses.
#include <gtest/gtest.h>

#include "MapiTesting.h"
#include "device/Requests.h"

namespace nimbrel::test {
namespace {

// GoogleTest builds a new fixture for each test, so each gets its own TempDevice; the exact
// request counts below leave no room for requests from another test.
class MailRequests : public testing::Test {
protected:
    TempDevice device;
};

TEST_F(MailRequests, AComposeRequestKeepsEveryField)
{
    const WCHAR* files[] = {u"\\My Documents\\Nimbrel Backup.nbk", u"\\My Documents\\b.csv"};
    // Zeroing leaves pszCc and pszBcc null, and the test expects them to be recorded as JSON null,
    // not as empty strings.
    MAILCOMPOSEFIELDS fields{};
    fields.cbSize = sizeof(fields);
    fields.dwFlags = MCF_ACCOUNT_IS_NAME;
    fields.pszTo = u"Vendor Support <support@nimbrel.example>";
    fields.pszSubject = u"Backup";
    fields.pszBody = u"Attached.";
    fields.pszAttachments = files;
    fields.cAttachments = 2;
    fields.pszAccount = u"ActiveSync";
    ASSERT_EQ(MailComposeMessage(&fields), S_OK);

    MAILCOMPOSEFIELDS sms{};
    sms.cbSize = sizeof(sms);
    sms.dwFlags = MCF_ACCOUNT_IS_TRANSPORT;
    sms.pszTo = u"+15550100101";
    sms.pszAccount = u"SMS";
    ASSERT_EQ(MailComposeMessage(&sms), S_OK);

    const auto requests = device::ListRequests();
    // Asserted, not just expected, because the lines below index requests[0] and requests[1]; the
    // order is that of the two calls.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, "compose");
    const auto& mail = requests[0].fields;
    EXPECT_EQ(mail["pszTo"], "Vendor Support <support@nimbrel.example>");
    EXPECT_EQ(mail["pszSubject"], "Backup");
    EXPECT_EQ(mail["pszBody"], "Attached.");
    EXPECT_EQ(mail["pszAttachments"], nlohmann::json::array({"\\My Documents\\Nimbrel Backup.nbk", "\\My Documents\\b.csv"}));
    EXPECT_EQ(mail["cAttachments"], 2);
    EXPECT_EQ(mail["pszAccount"], "ActiveSync");
    EXPECT_EQ(mail["dwFlags"], 1);
    EXPECT_TRUE(mail["pszCc"].is_null());
    EXPECT_TRUE(mail["pszBcc"].is_null());
    EXPECT_EQ(requests[1].fields["pszTo"], "+15550100101");
    EXPECT_TRUE(requests[1].fields["pszSubject"].is_null());
    EXPECT_EQ(requests[1].fields["dwFlags"], 2);
}

TEST_F(MailRequests, BadFieldsAreRefusedAndNothingIsRecorded)
{
    MAILCOMPOSEFIELDS fields{};
    fields.cbSize = 44;  // the size on a 32-bit device is not this platform's
    EXPECT_EQ(MailComposeMessage(&fields), E_INVALIDARG);
    EXPECT_EQ(MailComposeMessage(nullptr), E_INVALIDARG);
    fields.cbSize = sizeof(fields);
    // One attachment is counted while pszAttachments is still null.
    fields.cAttachments = 1;
    EXPECT_EQ(MailComposeMessage(&fields), E_INVALIDARG);
    // Now the array exists but its single entry is null, which is refused the same way.
    const WCHAR* none[] = {nullptr};
    fields.pszAttachments = none;
    EXPECT_EQ(MailComposeMessage(&fields), E_INVALIDARG);
    // With the count back at 0 the attachments no longer matter, so the unknown account is what
    // fails, with MAPI_E_NOT_FOUND in place of E_INVALIDARG.
    fields.cAttachments = 0;
    fields.pszAccount = u"Hotmail";
    EXPECT_EQ(MailComposeMessage(&fields), MAPI_E_NOT_FOUND);
    EXPECT_EQ(MailSwitchToAccount(u"Hotmail", MCF_ACCOUNT_IS_NAME), MAPI_E_NOT_FOUND);
    EXPECT_EQ(MailSwitchToAccount(nullptr, MCF_ACCOUNT_IS_NAME), E_INVALIDARG);
    // None of the seven calls above may leave a request behind, whichever check refused it.
    EXPECT_TRUE(device::ListRequests().empty());
}

TEST_F(MailRequests, ASwitchToAnAccountIsRecorded)
{
    ASSERT_EQ(MailSwitchToAccount(u"SMS", 1), S_OK);
    const auto requests = device::ListRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, "switch-account");
    // The whole object is compared, so an extra recorded field would fail here too.
    EXPECT_EQ(requests[0].fields, (nlohmann::json{{"pszAccount", "SMS"}, {"dwFlags", 1}}));
}

}  // namespace
}  // namespace nimbrel::test
