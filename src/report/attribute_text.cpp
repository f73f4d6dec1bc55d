/*
 * Reads and writes the ` Name="value"` text that report objects are stored as. Writing goes
 * through AppendEscaped, which turns &, <, >, " and control bytes into references. Reading scans
 * each name and quoted value and hands every '&' to DecodeReference. Any syntax error ends in
 * Fail, so a caller gets either the whole list or a TrpError.
 */
#include "report/attribute_text.h"

#include <charconv>
#include <cstdint>

#include "platform/unicode.h"
#include "report/error.h"

namespace lk63 {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '#'; }

// Positions are reported 1-based: a problem at index 0 reads "at position 1".
[[noreturn]] void Fail(std::string_view what, std::size_t position) {
    throw TrpError("Property text: " + std::string(what) + " at position " + std::to_string(position + 1));
}

// Decodes the reference that starts with '&' at `i`; returns the position after ';'.
std::size_t DecodeReference(std::string_view text, std::size_t i, std::string& out) {
    // The ';' must lie within 12 characters of the '&', so a stray '&' fails here rather than
    // swallowing the text up to some later ';'.
    const std::size_t semicolon = text.find(';', i);
    if (semicolon == std::string_view::npos || semicolon - i > 12)
        Fail("unterminated character reference", i);
    const std::string_view name = text.substr(i + 1, semicolon - i - 1);
    constexpr std::pair<std::string_view, char> kEntities[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, c] : kEntities) {
        if (name == entity) {
            out.push_back(c);
            return semicolon + 1;
        }
    }
    // A name other than the five entities must be a numeric reference with at least one character
    // after '#'.
    if (name.size() < 2 || name[0] != '#') Fail("unknown entity", i);
    // Only a lowercase 'x' selects hex: "&#x41;" gives digits "41" in base 16, code 65, and
    // appends 'A'.
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t code = 0;
    // An oversized number makes from_chars report an error, and trailing non-digits leave r.ptr
    // short of the end; both fail below.
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // &#0; included: EscapeAttributeValue writes it for a NUL in the text.
    const bool valid = !digits.empty() && r.ec == std::errc{} && r.ptr == digits.data() + digits.size() &&
                       code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!valid) Fail("invalid character reference", i);
    platform::AppendUtf8(out, code);
    return semicolon + 1;
}

}  // namespace

namespace {

bool NeedsEscape(char c) {
    return c == '&' || c == '<' || c == '>' || c == '"' || static_cast<unsigned char>(c) < 0x20;
}

void AppendEscaped(std::string& out, std::string_view value) {
    out.reserve(out.size() + value.size());
    for (std::size_t i = 0; i < value.size();) {
        // Runs of plain characters go in at once.
        std::size_t plain = i;
        while (plain < value.size() && !NeedsEscape(value[plain])) ++plain;
        out.append(value.substr(i, plain - i));
        if (plain == value.size()) break;
        const char c = value[plain];
        i = plain + 1;
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    // A control byte becomes a decimal reference: a tab is written as "&#9;" and a
                    // line break as "&#10;", and DecodeReference turns them back.
                    out += "&#" + std::to_string(static_cast<int>(c)) + ";";
                } else {
                    out.push_back(c);
                }
        }
    }
}

}  // namespace

std::string EscapeAttributeValue(std::string_view value) {
    std::string out;
    AppendEscaped(out, value);
    return out;
}

// Example: name "Memo" and a value of a"b followed by a line break append ` Memo="a&quot;b&#10;"`.
void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out.push_back(' ');
    out.append(name);
    out += "=\"";
    AppendEscaped(out, value);
    out.push_back('"');
}

void ParseAttributes(std::string_view text, std::vector<TAttributeView>& out, std::forward_list<std::string>& scratch) {
    out.clear();
    std::size_t i = 0;
    // The loop ends only when blanks run to the end of the text, so empty or all-blank text gives
    // no attributes and trailing blanks are accepted.
    while (true) {
        const std::size_t before = i;
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i == text.size()) break;
        // Only the first attribute may start without a blank before it: `a="1"b="2"` fails at the
        // b.
        if (!out.empty() && i == before) Fail("blank expected between attributes", i);
        if (!IsNameStart(text[i])) Fail("attribute name expected", i);
        const std::size_t nameStart = i;
        while (i < text.size() && IsNameChar(text[i])) ++i;
        const std::string_view name = text.substr(nameStart, i - nameStart);
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i == text.size() || text[i] != '=') Fail("'=' expected after " + std::string(name), i);
        ++i;
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i == text.size() || text[i] != '"') Fail("'\"' expected for the value of " + std::string(name), i);
        ++i;
        const std::size_t valueStart = i;
        while (i < text.size() && text[i] != '"' && text[i] != '&') ++i;
        std::string_view value = text.substr(valueStart, i - valueStart);
        if (i < text.size() && text[i] == '&') {
            // References: the value is decoded into a string of its own.
            std::string& decoded = scratch.emplace_front(value);
            while (true) {
                if (i == text.size()) Fail("unterminated value of " + std::string(name), i);
                const char c = text[i];
                if (c == '"') break;
                if (c == '&') {
                    i = DecodeReference(text, i, decoded);
                } else {
                    decoded.push_back(c);
                    ++i;
                }
            }
            value = decoded;
        }
        if (i == text.size()) Fail("unterminated value of " + std::string(name), i);
        ++i;  // the closing quote
        out.push_back({name, value});
    }
}

std::vector<TAttribute> ParseAttributes(std::string_view text) {
    std::vector<TAttributeView> views;
    std::forward_list<std::string> scratch;
    // The views may point into `scratch`, which dies with this function, so each name and value is
    // copied into owning strings first.
    ParseAttributes(text, views, scratch);
    std::vector<TAttribute> attributes;
    attributes.reserve(views.size());
    for (const TAttributeView& a : views) attributes.emplace_back(std::string(a.Name), std::string(a.Value));
    return attributes;
}

}  // namespace lk63
