#include "report/property_list.h"

#include <cmath>
#include <cstring>

#include "platform/number_text.h"
#include "platform/unicode.h"

namespace lk63 {

namespace property_text {

std::string FloatText(double value) { return platform::ShortestDecimal(value); }

bool ParseFloat(std::string_view text, double& value) {
    const auto parsed = platform::ParseDecimal(text);
    if (!parsed || !std::isfinite(*parsed)) return false;
    value = *parsed;
    return true;
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

bool ParseBool(std::string_view text, bool& value) {
    if (text != "True" && text != "False") return false;
    value = text == "True";
    return true;
}

std::string FromWide(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

std::u16string ToWide(std::string_view text) { return platform::Utf8ToUtf16(text); }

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

namespace {

template <typename V>
const V& FieldOf(const TProperty& p, const TrpComponent& object) {
    return *reinterpret_cast<const V*>(reinterpret_cast<const char*>(&object) + p.FieldOffset);
}
template <typename V>
V& FieldOf(const TProperty& p, TrpComponent& object) {
    return *reinterpret_cast<V*>(reinterpret_cast<char*>(&object) + p.FieldOffset);
}

template <typename V>
int CopyIf(const TProperty& p, TrpComponent& target, const TrpComponent& source, bool exact) {
    if (!exact) return 0;
    FieldOf<V>(p, target) = FieldOf<V>(p, source);
    return 1;
}

// An enumeration's value as its four bytes (its underlying type is int).
std::uint32_t EnumOf(const TProperty& p, const TrpComponent& object) {
    std::uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&object) + p.FieldOffset, sizeof value);
    return value;
}

}  // namespace

bool SameField(const TProperty& p, const TrpComponent& a, const TrpComponent& b) {
    using T = TProperty::TFieldType;
    switch (p.FieldType) {
        case T::Double:
            return property_text::SameFloat(FieldOf<double>(p, a), FieldOf<double>(p, b));
        case T::Bool:
            return FieldOf<bool>(p, a) == FieldOf<bool>(p, b);
        case T::Int32:
            return FieldOf<std::int32_t>(p, a) == FieldOf<std::int32_t>(p, b);
        case T::UInt8:
            return FieldOf<std::uint8_t>(p, a) == FieldOf<std::uint8_t>(p, b);
        case T::Enum: {
            // Values outside the table all write as "".
            const std::uint32_t x = EnumOf(p, a), y = EnumOf(p, b);
            return x == y || (x >= p.EnumCount && y >= p.EnumCount);
        }
        case T::String:
            return FieldOf<std::string>(p, a) == FieldOf<std::string>(p, b);
        case T::None:
            break;
    }
    return false;
}

int CopyField(const TProperty& p, TrpComponent& target, const TrpComponent& source) {
    if (!p.PlainCopy) return -1;
    using T = TProperty::TFieldType;
    switch (p.FieldType) {
        case T::Double:
            return CopyIf<double>(p, target, source, std::isfinite(FieldOf<double>(p, source)));
        case T::Bool:
            return CopyIf<bool>(p, target, source, true);
        case T::Int32:
            return CopyIf<std::int32_t>(p, target, source, true);
        case T::UInt8:
            return CopyIf<std::uint8_t>(p, target, source, (FieldOf<std::uint8_t>(p, source) & ~p.BitMask) == 0);
        case T::Enum:
            if (EnumOf(p, source) >= p.EnumCount) return 0;
            std::memcpy(reinterpret_cast<char*>(&target) + p.FieldOffset,
                        reinterpret_cast<const char*>(&source) + p.FieldOffset, sizeof(std::uint32_t));
            return 1;
        case T::String:
            return CopyIf<std::string>(p, target, source, true);
        case T::None:
            break;
    }
    return -1;
}

const TProperty* TPropertyList::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &items_[it->second];
}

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
