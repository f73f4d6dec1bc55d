/*
 * Keeps a memo's lines as start and length offsets into one text, which is either owned in text_
 * or shared through shared_. Whole() gives the current text, and SplitWhole rebuilds lines_ from
 * it after each SetText. Add copies a shared text into text_ before it appends, so a shared text
 * is never changed. SplitLines and JoinLines do the same splitting and joining for 8-bit text.
 */
#include "report/wide_strings.h"

#include <algorithm>
#include <stdexcept>

namespace lk63 {

std::u16string TWideStrings::Text() const {
    std::size_t size = 0;
    // Every line is followed by CR LF, the last one included, so the reserve is the exact size.
    // For example, the lines "a" and "b" give "a\r\nb\r\n".
    for (const TLine& line : lines_) size += std::size_t{line.Length} + 2;
    std::u16string out;
    out.reserve(size);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += (*this)[i];
        out += u"\r\n";
    }
    return out;
}

void TWideStrings::SetText(std::u16string&& text) {
    text_ = std::move(text);
    shared_.reset();
    SplitWhole();
}

void TWideStrings::SetText(std::shared_ptr<const std::u16string> text) {
    text_.clear();
    shared_ = std::move(text);
    SplitWhole();
}

void TWideStrings::SplitWhole() {
    const std::u16string_view text = Whole();
    // Breaks at CR, LF, a CR LF pair or U+2028. For example, "a\r\n\nb" gives "a", "" and "b". A
    // break at the very end adds no empty line, so "a\n" gives one line, and an empty text gives
    // none.
    lines_.clear();
    // Room for the lines at once: a memo may hold a hundred thousand, mostly
    // ended by LF or CR LF.
    lines_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n')) + 1);
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        // U+2028 is above '\r', so it has to be excluded here to reach the break test.
        if (c > u'\r' && c != u'\u2028') {
            ++i;  // most characters: no break
        } else if (c == u'\r' || c == u'\n' || c == u'\u2028') {
            AddLine(start, i - start);
            i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) AddLine(start, text.size() - start);
}

void TWideStrings::AddLine(std::size_t start, std::size_t length) {
    // Offsets are kept as 32-bit values, so a line ending past that range throws before anything
    // is added.
    if (start + length > UINT32_MAX) throw std::length_error("a memo text of more than 4 Gi characters");
    lines_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length)});
}

std::vector<std::u16string> TWideStrings::Lines() const {
    std::vector<std::u16string> lines;
    lines.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) lines.emplace_back((*this)[i]);
    return lines;
}

void TWideStrings::Add(std::u16string_view line) {
    // A shared text never changes: the lines get a text of their own. It is
    // kept until the line, which may lie in it, is added.
    const std::shared_ptr<const std::u16string> shared = std::move(shared_);
    if (shared) text_ = *shared;
    // The line starts at the text's size before the append.
    AddLine(text_.size(), line.size());
    text_ += line;
}

bool operator==(const TWideStrings& a, const TWideStrings& b) {
    // Compares the lines' contents only: line breaks and whether the text is shared do not count.
    if (a.Count() != b.Count()) return false;
    for (std::size_t i = 0; i < a.Count(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The 8-bit counterpart of SplitWhole, with the same rules except that there is no U+2028. A break
// at the end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    // Every line, the last included, gets CR LF. SplitLines then gives back the same lines, as
    // long as none of them contains CR or LF; for example, {"a", ""} gives "a\r\n\r\n" and back.
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

}  // namespace lk63
