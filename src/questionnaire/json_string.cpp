#include "questionnaire/json_string.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/unicode.h"

namespace lk63 {

bool IsWellFormedUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    const auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        const std::ptrdiff_t left = end - p;
        if (b >= 0xC2 && b <= 0xDF) {
            if (left < 2 || !continuation(p[1])) return false;
            p += 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            // E0 needs A0..BF (no overlong form), ED needs 80..9F (no surrogate).
            const unsigned char lo = b == 0xE0 ? 0xA0 : 0x80;
            const unsigned char hi = b == 0xED ? 0x9F : 0xBF;
            if (left < 3 || p[1] < lo || p[1] > hi || !continuation(p[2])) return false;
            p += 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            // F0 needs 90..BF (no overlong form), F4 needs 80..8F (up to U+10FFFF).
            const unsigned char lo = b == 0xF0 ? 0x90 : 0x80;
            const unsigned char hi = b == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || p[1] < lo || p[1] > hi || !continuation(p[2]) || !continuation(p[3])) return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

namespace {

bool NeedsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

}  // namespace

std::size_t JsonStringSize(std::string_view text) {
    std::size_t size = text.size() + 2;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!NeedsEscape(c)) continue;
        const bool named = c == '"' || c == '\\' || c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
        size += named ? 1 : 5;
    }
    return size;
}

namespace {

// The characters of `text` as AppendJsonString writes them, without the quotes.
void AppendJsonEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!NeedsEscape(c)) continue;
        out.append(text, from, i - from);
        from = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
                break;
        }
    }
    out.append(text, from, text.size() - from);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out.reserve(out.size() + JsonStringSize(text));
    out += '"';
    AppendJsonEscaped(out, text);
    out += '"';
}

namespace {

// The quoted text in pieces of some ten kilobytes of `text`, each escaped by
// `append(out, part)`; `cut(text, n)` moves a cut that would split a character.
template <typename Char, typename Cut, typename Append>
void WriteQuotedInPieces(std::basic_string_view<Char> text, const std::function<void(std::string_view)>& write,
                         Cut cut, Append append) {
    constexpr std::size_t kPiece = 16 * 1024;
    std::string piece = "\"";
    piece.reserve(6 * kPiece + 1);
    while (true) {
        const std::size_t length = cut(text, std::min(kPiece, text.size()));
        append(piece, text.substr(0, length));
        text.remove_prefix(length);
        if (text.empty()) break;
        write(piece);
        piece.clear();
    }
    piece += '"';
    write(piece);
}

}  // namespace

void WriteJsonString(std::string_view text, const std::function<void(std::string_view)>& write) {
    if (!IsWellFormedUtf8(text)) {
        write(nlohmann::ordered_json(std::string(text))
                  .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        return;
    }
    // Escapes stand for single bytes: the text may be cut anywhere.
    WriteQuotedInPieces(
        text, write, [](std::string_view, std::size_t n) { return n; }, AppendJsonEscaped);
}

void WriteJsonString(std::u16string_view text, const std::function<void(std::string_view)>& write) {
    WriteQuotedInPieces(
        text, write,
        [](std::u16string_view whole, std::size_t n) {
            // A surrogate pair stays in one piece.
            return n < whole.size() && n > 1 && whole[n - 1] >= 0xD800 && whole[n - 1] <= 0xDBFF ? n - 1 : n;
        },
        [](std::string& out, std::u16string_view part) { AppendJsonEscaped(out, platform::Utf16ToUtf8(part)); });
}

namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::size_t SkipBlanks(std::string_view json, std::size_t i) {
    while (i < json.size() && (json[i] == ' ' || json[i] == '\t' || json[i] == '\n' || json[i] == '\r')) ++i;
    return i;
}

// The position after the string that starts at `i` (a quote), or kNone: the
// first quote after it that an even number of backslashes precedes.
std::size_t StringEnd(std::string_view json, std::size_t i) {
    for (std::size_t quote = json.find('"', i + 1); quote != kNone; quote = json.find('"', quote + 1)) {
        std::size_t backslashes = 0;
        while (quote - backslashes > i + 1 && json[quote - backslashes - 1] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return quote + 1;
    }
    return kNone;
}

// The position after the value that starts at `i`, or kNone. Brackets are
// only counted: what does not match is left for the parser to refuse.
std::size_t ValueEnd(std::string_view json, std::size_t i) {
    if (i >= json.size()) return kNone;
    if (json[i] == '"') return StringEnd(json, i);
    if (json[i] != '{' && json[i] != '[') {
        while (i < json.size() && std::string_view(",}] \t\r\n").find(json[i]) == kNone) ++i;
        return i;
    }
    std::size_t depth = 0;
    while (i < json.size()) {
        const char c = json[i];
        if (c == '"') {
            i = StringEnd(json, i);
            if (i == kNone) return kNone;
            continue;
        }
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) return i + 1;
        ++i;
    }
    return kNone;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hex digits at `i`, or -1.
long CodeUnitAt(std::string_view body, std::size_t i) {
    if (i + 4 > body.size()) return -1;
    long unit = 0;
    for (std::size_t k = i; k < i + 4; ++k) {
        const int digit = HexValue(body[k]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// The characters between a string's quotes with its escapes resolved, as a
// strict parser reads them; false for anything such a parser refuses.
bool Unescape(std::string_view body, std::string& out) {
    if (!IsWellFormedUtf8(body)) return false;
    // Tested for all bytes at once, not one at a time: a note may hold megabytes.
    bool control = false;
    for (const char c : body) control |= static_cast<unsigned char>(c) < 0x20;
    if (control) return false;
    out.reserve(body.size());
    std::size_t from = 0;
    for (std::size_t i = body.find('\\'); i != kNone; i = body.find('\\', from)) {
        out.append(body, from, i - from);
        if (++i == body.size()) return false;
        switch (body[i]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                const long unit = CodeUnitAt(body, i + 1);
                if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
                i += 4;
                char32_t code = static_cast<char32_t>(unit);
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    // A high surrogate is followed by its low one.
                    if (i + 2 >= body.size() || body[i + 1] != '\\' || body[i + 2] != 'u') return false;
                    const long low = CodeUnitAt(body, i + 3);
                    if (low < 0xDC00 || low > 0xDFFF) return false;
                    code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
                    i += 6;
                }
                platform::AppendUtf8(out, code);
                break;
            }
            default:
                return false;
        }
        from = i + 1;
    }
    out.append(body, from, body.size() - from);
    return true;
}

}  // namespace

std::optional<TTakenJsonText> TakeJsonText(std::string_view json, std::string_view key) {
    std::size_t i = SkipBlanks(json, 0);
    if (i >= json.size() || json[i] != '{') return std::nullopt;
    std::size_t valueStart = kNone, valueEnd = kNone;
    for (i = SkipBlanks(json, i + 1); i < json.size() && json[i] != '}';) {
        if (json[i] != '"') return std::nullopt;
        const std::size_t keyEnd = StringEnd(json, i);
        if (keyEnd == kNone) return std::nullopt;
        const std::string_view name = json.substr(i + 1, keyEnd - i - 2);
        // A key written with escapes may name the value too: leave it to the parser.
        if (name.find('\\') != kNone) return std::nullopt;
        i = SkipBlanks(json, keyEnd);
        if (i >= json.size() || json[i] != ':') return std::nullopt;
        const std::size_t start = SkipBlanks(json, i + 1);
        const std::size_t end = ValueEnd(json, start);
        if (end == kNone) return std::nullopt;
        if (name == key) {
            if (valueStart != kNone || json[start] != '"') return std::nullopt;
            valueStart = start;
            valueEnd = end;
        }
        i = SkipBlanks(json, end);
        if (i < json.size() && json[i] == ',') i = SkipBlanks(json, i + 1);
    }
    if (valueStart == kNone) return std::nullopt;
    TTakenJsonText taken;
    if (!Unescape(json.substr(valueStart + 1, valueEnd - valueStart - 2), taken.Text)) return std::nullopt;
    taken.Rest.reserve(json.size() - (valueEnd - valueStart) + 2);
    taken.Rest.append(json, 0, valueStart);
    taken.Rest += "\"\"";
    taken.Rest.append(json, valueEnd);
    return taken;
}

}  // namespace lk63
