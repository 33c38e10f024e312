// The text of an edit field with its selection and its limit: what typing,
// deleting and the EM_ messages do to it, without any drawing. Positions
// count UTF-16 units; the caret is one end of the selection, the anchor the
// other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nimbrel::controls {

class EditBuffer {
public:
    // The limit of a field nobody has limited, and of EM_LIMITTEXT 0.
    static constexpr std::size_t kDefaultLimit = 30000;
    static constexpr std::size_t kMaximumLimit = 0x7FFFFFFE;

    const std::u16string& Text() const { return text_; }
    std::size_t Length() const { return text_.size(); }
    std::size_t Caret() const { return caret_; }
    std::size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool HasSelection() const { return caret_ != anchor_; }
    std::size_t Limit() const { return limit_; }

    // The whole text, whatever the limit (as WM_SETTEXT); the caret goes to
    // the start.
    void SetText(std::u16string_view text);
    // 0 lifts the limit to kMaximumLimit. The text already there stays.
    void SetLimit(std::size_t limit);

    // Selects from `anchor` to `caret`; values past the end mean the end.
    void Select(std::size_t anchor, std::size_t caret);
    void SetCaret(std::size_t position) { Select(position, position); }

    // Replaces the selection with as much of `text` as the limit allows,
    // the caret after the inserted part; true when the text changed. With
    // `whole` set nothing is inserted unless all of `text` fits (typing:
    // a character pair such as a line break is not split).
    bool ReplaceSelection(std::u16string_view text, bool whole);
    // The character before the caret (or the selection); true when one was
    // deleted. A line break counts as one character.
    bool DeleteBackward();
    bool DeleteForward();

    // Caret moves that collapse the selection.
    void MoveLeft();
    void MoveRight();

private:
    std::u16string text_;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    std::size_t limit_ = kDefaultLimit;
};

}  // namespace nimbrel::controls
