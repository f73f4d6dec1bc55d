#include "questionnaire/report_texts.h"

#include <algorithm>
#include <utility>

namespace lk63 {

std::string QuoteLiteral(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

namespace {

// Line breaks and blanks both lie up to the space: cutting first gives what
// cutting after the breaks are rewritten gives.
std::string_view WithoutBlankEnds(std::string_view note) {
    std::size_t b = 0, e = note.size();
    while (b < e && static_cast<unsigned char>(note[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(note[e - 1]) <= 32) --e;
    return note.substr(b, e - b);
}

// Every LF follows a CR, and there are no more CRs than LFs.
bool BreaksAreCrLf(std::string_view note) {
    std::size_t lineFeeds = 0;
    for (std::size_t i = note.find('\n'); i != std::string_view::npos; i = note.find('\n', i + 1)) {
        if (i == 0 || note[i - 1] != '\r') return false;
        ++lineFeeds;
    }
    return static_cast<std::size_t>(std::count(note.begin(), note.end(), '\r')) == lineFeeds;
}

}  // namespace

std::string TrimNote(std::string&& note) {
    const std::string_view kept = WithoutBlankEnds(note);
    if (!BreaksAreCrLf(kept)) return TrimNote(std::string_view(note));
    const auto first = static_cast<std::size_t>(kept.data() - note.data());
    note.erase(first + kept.size());
    note.erase(0, first);
    return std::move(note);
}

std::string TrimNote(std::string_view note) {
    note = WithoutBlankEnds(note);
    std::string text;
    text.reserve(note.size() + note.size() / 16);
    std::size_t from = 0;
    for (std::size_t i = 0; i < note.size(); ++i) {
        if (note[i] != '\r' && note[i] != '\n') continue;
        text.append(note, from, i - from);
        text += "\r\n";
        if (note[i] == '\r' && i + 1 < note.size() && note[i + 1] == '\n') ++i;
        from = i + 1;
    }
    text.append(note, from, note.size() - from);
    return text;
}

}  // namespace lk63
