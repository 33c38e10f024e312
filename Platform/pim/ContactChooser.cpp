/*
 * Turns the contacts into a sorted list of entries once, then narrows it as text is typed. Each
 * change of the typed text goes through Refilter, which rebuilds the visible list as indexes into
 * the entries and places the selection again. The selection is a position in that visible list, so
 * it has a meaning only together with it. Names are matched character by character from the start
 * of a word.
 */
#include "pim/ContactChooser.h"

#include <algorithm>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "winnls.h"

#include "kernel/Unicode.h"

namespace nimbrel::pim {
namespace {

struct NumberField {
    std::u16string ContactRecord::*field;
    CEPROPID property;
};

constexpr NumberField Numbers[] = {
    {&ContactRecord::mobile, PIMPR_MOBILE_TELEPHONE_NUMBER},
    {&ContactRecord::home, PIMPR_HOME_TELEPHONE_NUMBER},
    {&ContactRecord::work, PIMPR_BUSINESS_TELEPHONE_NUMBER},
};

// Whether a required property covers a number property.
bool Covers(CEPROPID required, CEPROPID number)
{
    switch (required) {
    case PIMPR_ALL_PHONE:
        return true;
    case PIMPR_ALL_TEXT_MESSAGING:
        return number == PIMPR_MOBILE_TELEPHONE_NUMBER;
    default:
        return required == number;
    }
}

bool AnyCovers(const std::vector<CEPROPID>& required, CEPROPID number)
{
    return std::any_of(required.begin(), required.end(), [number](CEPROPID r) { return Covers(r, number); });
}

bool StartsWord(std::u16string_view name, std::size_t position)
{
    // Only the character before counts: in "Anna-Lena Berg" words start at 0, 5 and 10.
    if (position == 0)
        return true;
    switch (name[position - 1]) {
    case u' ':
    case u'\t':
    case u'-':
    case u'.':
    case u',':
    case u'(':
    case u'[':
        return true;
    default:
        return false;
    }
}

// The keypad key of a Latin letter (already folded to lower case), or 0.
char16_t KeypadDigit(char16_t letter)
{
    static constexpr char16_t Keys[] = u"22233344455566677778889999";
    if (letter < u'a' || letter > u'z')
        return 0;
    return Keys[letter - u'a'];
}

// A character folded to lower case and stripped of its accents: the first
// character of its canonical decomposition (é is e and a combining accent).
char16_t BaseLetter(char16_t c)
{
    const char16_t folded = kernel::FoldCase(c);
    if (folded < 0x80)
        return folded;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString decomposition;
    // A character without a canonical decomposition, such as ø, is compared as it is after
    // folding.
    if (U_FAILURE(status) || !nfd->getDecomposition(folded, decomposition) || decomposition.isEmpty())
        return folded;
    return decomposition.charAt(0);
}

bool CharacterMatches(char16_t nameChar, char16_t typedChar)
{
    const char16_t n = BaseLetter(nameChar);
    const char16_t t = BaseLetter(typedChar);
    // Equality comes first so that a typed digit also finds the same digit in a name. Only the
    // typed side can stand for a key; 0 and 1 match just themselves.
    if (n == t)
        return true;
    return t >= u'2' && t <= u'9' && KeypadDigit(n) == t;
}

bool MatchesAt(std::u16string_view name, std::size_t position, std::u16string_view typed)
{
    // The position must not lie past the name's end, or the subtraction would wrap. Typed 266
    // matches "Bond": b is on key 2, o and n are on key 6.
    if (name.size() - position < typed.size())
        return false;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (!CharacterMatches(name[position + i], typed[i]))
            return false;
    }
    return true;
}

bool NameBefore(const ChooserEntry& a, const ChooserEntry& b)
{
    // CompareStringW returns 0 on failure, which is treated like a tie: the object id then
    // decides, which also keeps contacts of the same name apart.
    const int order = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.name.c_str(), -1, b.name.c_str(), -1);
    if (order != CSTR_EQUAL && order != 0)
        return order == CSTR_LESS_THAN;
    return a.oid < b.oid;
}

}  // namespace

bool IsChoosableProperty(CEPROPID property)
{
    switch (property) {
    case PIMPR_MOBILE_TELEPHONE_NUMBER:
    case PIMPR_HOME_TELEPHONE_NUMBER:
    case PIMPR_BUSINESS_TELEPHONE_NUMBER:
    case PIMPR_ALL_PHONE:
    case PIMPR_ALL_TEXT_MESSAGING:
        return true;
    default:
        return false;
    }
}

bool NameMatches(std::u16string_view name, std::u16string_view typed)
{
    // Needed for an empty name too, where the loop would find no word start.
    if (typed.empty())
        return true;
    for (std::size_t position = 0; position < name.size(); ++position) {
        if (StartsWord(name, position) && MatchesAt(name, position, typed))
            return true;
    }
    return false;
}

ContactChooser::ContactChooser(const std::vector<ContactRecord>& contacts, const std::vector<CEPROPID>& required)
{
    for (const auto& contact : contacts) {
        if (required.empty()) {
            entries_.push_back(ChooserEntry{contact.oid, contact.fileAs, 0, {}});
            continue;
        }
        for (const auto& number : Numbers) {
            // A number gives one entry even when several required properties cover it, such as
            // PIMPR_ALL_PHONE together with the mobile property.
            const std::u16string& value = contact.*number.field;
            if (!value.empty() && AnyCovers(required, number.property))
                entries_.push_back(ChooserEntry{contact.oid, contact.fileAs, number.property, value});
        }
    }
    // Stable, so that one contact's numbers keep the order mobile, home, work.
    std::stable_sort(entries_.begin(), entries_.end(), NameBefore);
    Refilter();
}

void ContactChooser::SetTyped(std::u16string_view typed)
{
    typed_ = typed;
    Refilter();
}

void ContactChooser::Type(char16_t c)
{
    typed_.push_back(c);
    Refilter();
}

void ContactChooser::Backspace()
{
    if (typed_.empty())
        return;
    typed_.pop_back();
    Refilter();
}

void ContactChooser::Select(int position)
{
    if (visible_.empty()) {
        selection_ = -1;
        return;
    }
    selection_ = std::clamp(position, 0, static_cast<int>(visible_.size()) - 1);
}

void ContactChooser::MoveSelection(int delta)
{
    Select(selection_ + delta);
}

const ChooserEntry* ContactChooser::Selected() const
{
    if (selection_ < 0)
        return nullptr;
    return &entries_[visible_[static_cast<std::size_t>(selection_)]];
}

void ContactChooser::Refilter()
{
    // Taken before visible_ is cleared, because the selection is a position in the old list.
    // entries_.size() is no entry's index, so without a selection the search below finds nothing
    // and the first match is selected.
    const std::size_t selectedEntry = selection_ < 0 ? entries_.size() : visible_[static_cast<std::size_t>(selection_)];
    visible_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (NameMatches(entries_[i].name, typed_))
            visible_.push_back(i);
    }
    // If entry 7 was selected and the new list is 3, 7, the selection becomes position 1; if 7
    // dropped out it becomes 0, or -1 when nothing matches.
    const auto kept = std::find(visible_.begin(), visible_.end(), selectedEntry);
    Select(kept == visible_.end() ? 0 : static_cast<int>(kept - visible_.begin()));
}

}  // namespace nimbrel::pim
