#include "report/property_list.h"

#include <cmath>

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

int IndexOf(std::span<const std::string_view> names, std::string_view text) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace property_text

const TProperty* TPropertyList::Find(std::string_view name) const {
    for (const auto& p : items_) {
        if (p.Name == name) return &p;
    }
    return nullptr;
}

void TPropertyList::Seal() {
    items_.shrink_to_fit();
    firstOfName_.resize(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        firstOfName_[i] = static_cast<std::size_t>(Find(items_[i].Name) - items_.data());
    }
}

}  // namespace lk63
