/*
 * The text is edited through two offsets in UTF-16 units, an anchor and a caret, with the
 * selection between them. Replacing or deleting a selection goes through ReplaceSelection, the one
 * place that applies the limit; without a selection, deleting and moving go by whole characters as
 * UnitsBefore and UnitsAt count them.
 */
#include "controls/EditBuffer.h"

#include <algorithm>

namespace nimbrel::controls {
namespace {

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The units of the character that ends at `position`: a "\r\n" line break
// and a surrogate pair are one character each.
std::size_t UnitsBefore(const std::u16string& text, std::size_t position)
{
    // Expects a position of at least 1; the callers turn back at the start of the text.
    if (position >= 2 && ((text[position - 2] == u'\r' && text[position - 1] == u'\n') ||
                             (IsHighSurrogate(text[position - 2]) && IsLowSurrogate(text[position - 1]))))
        return 2;
    return 1;
}

// The units of the character that starts at `position`.
std::size_t UnitsAt(const std::u16string& text, std::size_t position)
{
    if (position + 1 < text.size() && ((text[position] == u'\r' && text[position + 1] == u'\n') ||
                                          (IsHighSurrogate(text[position]) && IsLowSurrogate(text[position + 1]))))
        return 2;
    return 1;
}

}  // namespace

void EditBuffer::SetText(std::u16string_view text)
{
    text_.assign(text);
    anchor_ = caret_ = 0;
}

void EditBuffer::SetLimit(std::size_t limit)
{
    // Zero asks for the largest limit, not for an empty buffer.
    limit_ = limit == 0 ? kMaximumLimit : std::min(limit, kMaximumLimit);
}

void EditBuffer::Select(std::size_t anchor, std::size_t caret)
{
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
}

bool EditBuffer::ReplaceSelection(std::u16string_view text, bool whole)
{
    const std::size_t start = SelectionStart();
    const std::size_t end = SelectionEnd();
    const std::size_t kept = text_.size() - (end - start);
    // The selected text makes room for the new: with a limit of 10 and 3 of 8 units selected, 5
    // are kept and 5 may come in. SetText does not apply the limit, so `kept` can exceed it, and
    // the test stops the unsigned subtraction from wrapping.
    const std::size_t room = kept >= limit_ ? 0 : limit_ - kept;
    // With `whole`, text that does not fit is refused and the selection stays; otherwise it is cut
    // to the room.
    if (whole && text.size() > room)
        return false;
    std::u16string_view inserted = text.substr(0, std::min(text.size(), room));
    // Never leave half of a line break or of a surrogate pair behind.
    if (inserted.size() < text.size() && !inserted.empty() &&
        ((inserted.back() == u'\r' && text[inserted.size()] == u'\n') || IsHighSurrogate(inserted.back())))
        inserted.remove_suffix(1);
    // Inserting nothing over a selection still deletes it and counts as a change, which the two
    // delete methods rely on.
    if (inserted.empty() && start == end)
        return false;
    text_.replace(start, end - start, inserted);
    anchor_ = caret_ = start + inserted.size();
    return true;
}

bool EditBuffer::DeleteBackward()
{
    if (HasSelection())
        return ReplaceSelection(u"", false);
    if (caret_ == 0)
        return false;
    const std::size_t count = UnitsBefore(text_, caret_);
    text_.erase(caret_ - count, count);
    caret_ -= count;
    anchor_ = caret_;
    return true;
}

bool EditBuffer::DeleteForward()
{
    if (HasSelection())
        return ReplaceSelection(u"", false);
    if (caret_ >= text_.size())
        return false;
    const std::size_t count = UnitsAt(text_, caret_);
    // The caret stays where it is, and the text after it moves up.
    text_.erase(caret_, count);
    return true;
}

void EditBuffer::MoveLeft()
{
    // A selection collapses to its near end without moving a character further.
    if (HasSelection()) {
        SetCaret(SelectionStart());
        return;
    }
    if (caret_ == 0)
        return;
    SetCaret(caret_ - (UnitsBefore(text_, caret_)));
}

void EditBuffer::MoveRight()
{
    if (HasSelection()) {
        SetCaret(SelectionEnd());
        return;
    }
    if (caret_ >= text_.size())
        return;
    SetCaret(caret_ + (UnitsAt(text_, caret_)));
}

}  // namespace nimbrel::controls
