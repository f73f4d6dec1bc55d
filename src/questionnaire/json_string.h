#pragma once
// Quoting a text as a JSON string quickly: the order's note may hold
// millions of characters, and the general JSON writer checks and copies them
// one at a time.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lk63 {

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsWellFormedUtf8(std::string_view text);

// Appends `text` in double quotes as the JSON writer of the order writes a
// well-formed UTF-8 text: the quote, the backslash and the control
// characters escaped (\b \t \n \f \r by name, the others as \u00xx), every
// other character as it is.
void AppendJsonString(std::string& out, std::string_view text);
// The bytes AppendJsonString appends for `text`, quotes included.
std::size_t JsonStringSize(std::string_view text);

// Writes `text` as a JSON string, in pieces of some ten kilobytes: a
// well-formed text as AppendJsonString quotes it, any other as the order's
// JSON writer mends it (bad bytes as U+FFFD).
void WriteJsonString(std::string_view text, const std::function<void(std::string_view)>& write);
// The same for the UTF-16 form of a well-formed UTF-8 text (no unpaired
// surrogate), converted back a piece at a time, never whole.
void WriteJsonString(std::u16string_view text, const std::function<void(std::string_view)>& write);

// A long text value taken out of a JSON document before it is parsed: the
// general parser would hold it three times over while reading it.
struct TTakenJsonText {
    std::string Rest;  // the document with that value written as ""
    std::string Text;  // the value, its escapes resolved
};
// The string value of `key` in the top-level object of `json`. Nothing when
// the document does not look like such an object, the key is not written
// plainly (without escapes) exactly once, or the value is not a valid JSON
// string (a control character, a bad escape, a lone surrogate, ill-formed
// UTF-8). Where `json` is valid, `Rest` parses as it with the value emptied;
// where it is not, `Rest` is not valid either or nothing is given, so a
// failure of `Rest` is to be told by parsing `json` itself.
std::optional<TTakenJsonText> TakeJsonText(std::string_view json, std::string_view key);

}  // namespace lk63
