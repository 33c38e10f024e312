// The platform's date and time pictures ("M/d/yyyy", "h:mm:ss tt"): runs of
// picture letters are fields, 'quoted text' is literal ('' is a quote, in or
// out of quotes), every other character is literal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nimbrel::kernel {

struct PictureToken {
    // A field: its letter and how often it repeats. A literal: letter 0.
    char16_t letter = 0;
    int count = 0;
    std::u16string text;

    bool IsField() const { return letter != 0; }
};

constexpr std::u16string_view DateLetters = u"dMyg";
constexpr std::u16string_view TimeLetters = u"hHmst";

// Splits a picture; only the given letters make fields. Adjacent literal
// characters form one token.
std::vector<PictureToken> ParsePicture(std::u16string_view picture, std::u16string_view letters);

// Writes tokens back as a picture, quoting literals that hold letters.
std::u16string WritePicture(const std::vector<PictureToken>& tokens);

// Removes the fields with a letter for which drop() is true, each with the
// literal that joins it to the field before it (or to the field after it,
// for the first field): "h:mm:ss tt" without s is "h:mm tt".
template <typename Drop>
void RemoveFields(std::vector<PictureToken>& tokens, Drop drop);

// Two fields' separator: the first literal between fields of the given
// letters, or the fallback.
std::u16string FirstSeparator(const std::vector<PictureToken>& tokens, std::u16string_view letters,
                              std::u16string_view fallback);

template <typename Drop>
void RemoveFields(std::vector<PictureToken>& tokens, Drop drop)
{
    for (std::size_t i = 0; i < tokens.size();) {
        if (!tokens[i].IsField() || !drop(tokens[i].letter)) {
            ++i;
            continue;
        }
        bool fieldBefore = false;
        for (std::size_t j = 0; j < i; ++j)
            fieldBefore = fieldBefore || tokens[j].IsField();
        if (fieldBefore && i > 0 && !tokens[i - 1].IsField()) {
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i - 1),
                         tokens.begin() + static_cast<std::ptrdiff_t>(i + 1));
            --i;
            continue;
        }
        if (!fieldBefore && i + 1 < tokens.size() && !tokens[i + 1].IsField()) {
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                         tokens.begin() + static_cast<std::ptrdiff_t>(i + 2));
            continue;
        }
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace nimbrel::kernel
