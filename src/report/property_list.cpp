/*
 * Converts property values to and from text. Seal builds a property list's name index and the
 * flags derived from its entries.
 */
#include "report/property_list.h"

#include <cmath>
#include <cstring>

#include "platform/number_text.h"
#include "platform/unicode.h"

namespace lk63 {

namespace property_text {

std::string FloatText(double value) { return platform::ShortestDecimal(value); }

// Infinite and NaN results are rejected, and value is then left unchanged.
bool ParseFloat(std::string_view text, double& value) {
    const auto parsed = platform::ParseDecimal(text);
    if (!parsed || !std::isfinite(*parsed)) return false;
    value = *parsed;
    return true;
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

// Only the exact words True and False are accepted.
bool ParseBool(std::string_view text, bool& value) {
    if (text != "True" && text != "False") return false;
    value = text == "True";
    return true;
}

std::string FromWide(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

std::u16string ToWide(std::string_view text) { return platform::Utf8ToUtf16(text); }

// Checks UTF-16 surrogate pairing. A high surrogate (D800 to DBFF) must be followed by a low one
// (DC00 to DFFF), and a low one on its own fails. Example: D83D DE00 passes, while DE00 alone or
// D83D at the end fails.
bool WellFormed(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0xD800 || c > 0xDFFF) continue;
        if (c > 0xDBFF || i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
        ++i;
    }
    return true;
}

int IndexOf(std::span<const std::string_view> names, std::string_view text) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace property_text

// When names repeat, the first property with that name is found.
const TProperty* TPropertyList::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &items_[it->second];
}

// The index and flags are rebuilt from scratch on each call. emplace keeps the first index of a
// repeated name, so firstOfName_ gives each entry the index of the first use of its name. typed_
// turns false when any non-reference property lacks Same or Copy.
void TPropertyList::Seal() {
    items_.shrink_to_fit();
    byName_.clear();
    byName_.reserve(items_.size());
    firstOfName_.resize(items_.size());
    uniqueNames_ = true;
    typed_ = true;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        TProperty& p = items_[i];
        const auto [at, added] = byName_.emplace(p.Name, i);
        firstOfName_[i] = at->second;
        if (!added) uniqueNames_ = false;
        if (!p.IsReference() && (!p.Same || !p.Copy)) typed_ = false;
        p.FontPart = p.Name.starts_with("Font.") || p.Name == "ParentFont";
        p.Position = p.Name == "l" || p.Name == "t";
    }
}

}  // namespace lk63
