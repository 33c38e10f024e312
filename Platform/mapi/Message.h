// A message of a store. Every change is written to device.db at once, so a
// message keeps each property it was given without a save; SaveChanges is
// accepted and changes nothing more.
//
// A message that CreateMessage made and that was released before it got any
// property of its own (named properties aside), any recipient, a save or a
// submission is removed again: it never became a message, and an empty one
// must not turn up in the folder.
#pragma once

#include "mapi/MessageData.h"
#include "mapi/PropObject.h"

namespace nimbrel::mapi {

class Message final : public PropObject<IMessage> {
public:
    // created: made by CreateMessage just now.
    Message(MessagePlace place, bool created);
    ~Message() override;

    STDMETHODIMP GetAttachmentTable(ULONG ulFlags, LPMAPITABLE* lppTable) override;
    STDMETHODIMP OpenAttach(ULONG ulAttachmentNum, LPCIID lpInterface, ULONG ulFlags, LPATTACH* lppAttach) override;
    STDMETHODIMP CreateAttach(LPCIID lpInterface, ULONG ulFlags, ULONG* lpulAttachmentNum,
        LPATTACH* lppAttach) override;
    STDMETHODIMP DeleteAttach(ULONG ulAttachmentNum, ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress,
        ULONG ulFlags) override;
    STDMETHODIMP GetRecipientTable(ULONG ulFlags, LPMAPITABLE* lppTable) override;
    STDMETHODIMP ModifyRecipients(ULONG ulFlags, LPADRLIST lpMods) override;
    STDMETHODIMP SubmitMessage(ULONG ulFlags) override;
    STDMETHODIMP SetReadFlag(ULONG ulFlags) override;

protected:
    bool Offers(REFIID iid) const override;
    HRESULT LoadProperties(const std::vector<ULONG>* wanted, std::vector<Property>& properties) override;
    HRESULT StoreProperties(const std::vector<IndexedProperty>& values, std::vector<SPropProblem>& problems) override;
    HRESULT RemoveProperties(const std::vector<IndexedProperty>& tags, std::vector<SPropProblem>& problems) override;
    HRESULT SaveProperties(ULONG flags) override;
    std::uint32_t NamedPropertyStore() const override { return place_.store; }

private:
    // The message's place now (another process may have moved or deleted it).
    HRESULT CurrentPlace(MessagePlace& place) const;

    MessagePlace place_;
    bool blank_;
};

}  // namespace nimbrel::mapi
