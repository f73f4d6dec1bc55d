#pragma once
// Texts as the report's variables take them.

#include <string>
#include <string_view>

namespace lk63 {

// The text in single quotes, every single quote inside doubled.
std::string QuoteLiteral(std::string_view text);
// Line breaks of any kind become CR LF; characters up to the space are cut
// from both ends. A note handed over whose breaks are CR LF already is
// trimmed where it is: a note may hold megabytes.
std::string TrimNote(std::string_view note);
std::string TrimNote(std::string&& note);

}  // namespace lk63
