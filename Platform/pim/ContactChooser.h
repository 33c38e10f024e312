// What the contact chooser shows and lets the user do, apart from drawing:
// the entries to choose from, sorted by name; the text typed so far, which
// narrows them; and the selected entry, which follows the user's moves and
// stays on the same entry while typing keeps it in the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nimbrel/pimstore_props.h"
#include "pim/ContactStore.h"

namespace nimbrel::pim {

struct ChooserEntry {
    DWORD oid = 0;
    std::u16string name;
    // The number's property and the number; 0 and empty for an entry that
    // stands for the whole contact (no required properties).
    CEPROPID property = 0;
    std::u16string value;
};

// True for the property ids a chooser can require.
bool IsChoosableProperty(CEPROPID property);

// Whether a name matches typed text: some word of the name (the name's start
// or a character after a blank, dash, dot, comma or bracket) starts with the
// typed characters, compared without regard to case or accents, a typed
// digit 2-9 also standing for the letters of its keypad key (2 for a, b or
// c, ..., 7 for p, q, r or s, 9 for w, x, y or z; accented letters on the
// key of their base letter). Empty text matches every name.
bool NameMatches(std::u16string_view name, std::u16string_view typed);

class ContactChooser {
public:
    // One entry for each of a contact's numbers that a required property
    // covers (in the order mobile, home, work), or one entry per contact when
    // nothing is required. required holds choosable properties only.
    // Sorted by name in the user's locale, then by object id.
    ContactChooser(const std::vector<ContactRecord>& contacts, const std::vector<CEPROPID>& required);

    const std::vector<ChooserEntry>& Entries() const { return entries_; }

    const std::u16string& Typed() const { return typed_; }
    void SetTyped(std::u16string_view typed);
    void Type(char16_t c);
    // Removes the last typed character; nothing when none is typed.
    void Backspace();

    // The entries that match the typed text, as indexes into Entries(), in
    // order.
    const std::vector<std::size_t>& Visible() const { return visible_; }

    // The selected position in Visible(), -1 when the list is empty.
    int Selection() const { return selection_; }
    // Selects a position of Visible(); out-of-range positions are clamped.
    void Select(int position);
    // Moves the selection by delta positions, stopping at either end.
    void MoveSelection(int delta);
    // The selected entry, or null.
    const ChooserEntry* Selected() const;

private:
    void Refilter();

    std::vector<ChooserEntry> entries_;
    std::u16string typed_;
    std::vector<std::size_t> visible_;
    int selection_ = -1;
};

}  // namespace nimbrel::pim
