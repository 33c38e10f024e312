/*
 * Turns a picture into a flat list of field and literal tokens and back, so that callers can edit
 * or query the list instead of the text. Quotes are dropped while parsing, so the writer decides
 * afresh which literals need them.
 */
#include "kernel/Picture.h"

namespace nimbrel::kernel {
namespace {

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Extends the last token if it is a literal, so quoted and plain text merge: in "d 'of' M" the
// middle becomes the single token " of ".
void AppendLiteral(std::vector<PictureToken>& tokens, char16_t c)
{
    if (tokens.empty() || tokens.back().IsField())
        tokens.push_back({});
    tokens.back().text.push_back(c);
}

}  // namespace

std::vector<PictureToken> ParsePicture(std::u16string_view picture, std::u16string_view letters)
{
    std::vector<PictureToken> tokens;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char16_t c = picture[i];
        if (c == u'\'') {
            if (i + 1 < picture.size() && picture[i + 1] == u'\'') {
                AppendLiteral(tokens, u'\'');
                i += 2;
                continue;
            }
            // Quoted text up to the closing quote (or the end of the picture).
            ++i;
            while (i < picture.size()) {
                // Tested before the single quote below, or 'o''clock' would end after the o.
                if (picture[i] == u'\'' && i + 1 < picture.size() && picture[i + 1] == u'\'') {
                    AppendLiteral(tokens, u'\'');
                    i += 2;
                    continue;
                }
                if (picture[i] == u'\'') {
                    ++i;
                    break;
                }
                AppendLiteral(tokens, picture[i++]);
            }
            continue;
        }
        // A letter outside the given set is literal even without quotes, and WritePicture will
        // quote it.
        if (letters.find(c) == std::u16string_view::npos) {
            AppendLiteral(tokens, c);
            ++i;
            continue;
        }
        PictureToken field;
        field.letter = c;
        // A change of letter ends the field even without a separator: "ddMM" gives two fields of
        // count 2.
        while (i < picture.size() && picture[i] == c) {
            ++field.count;
            ++i;
        }
        tokens.push_back(field);
    }
    return tokens;
}

std::u16string WritePicture(const std::vector<PictureToken>& tokens)
{
    std::u16string picture;
    for (const auto& token : tokens) {
        if (token.IsField()) {
            picture.append(static_cast<std::size_t>(token.count), token.letter);
            continue;
        }
        // Any ASCII letter forces quotes, because the tokens don't record which letters they were
        // parsed with. One such character puts the whole literal in quotes.
        bool needsQuotes = false;
        for (const char16_t c : token.text)
            needsQuotes = needsQuotes || IsAsciiLetter(c) || c == u'\'';
        if (!needsQuotes) {
            picture += token.text;
            continue;
        }
        picture.push_back(u'\'');
        for (const char16_t c : token.text) {
            if (c == u'\'')
                picture.push_back(u'\'');
            picture.push_back(c);
        }
        picture.push_back(u'\'');
    }
    return picture;
}

std::u16string FirstSeparator(const std::vector<PictureToken>& tokens, std::u16string_view letters,
                              std::u16string_view fallback)
{
    const auto isWanted = [&](const PictureToken& token) {
        return token.IsField() && letters.find(token.letter) != std::u16string_view::npos;
    };
    // Adding to i rather than subtracting from size() keeps lists shorter than three tokens from
    // wrapping around. With the letters "hm", "h:mm:ss" yields ":".
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (isWanted(tokens[i]) && !tokens[i + 1].IsField() && isWanted(tokens[i + 2]))
            return tokens[i + 1].text;
    }
    return std::u16string(fallback);
}

}  // namespace nimbrel::kernel
