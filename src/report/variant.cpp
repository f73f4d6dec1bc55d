/*
 * Produces the text forms of TVariant values: UTF-8 through ToUtf8, and UTF-16 through ToText or
 * AppendText, which reuse or convert the stored text. Numbers, booleans and date-times are
 * formatted here. SharedWideText hands out the stored UTF-16 text under the variant's own shared
 * ownership.
 */
#include "report/variant.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/unicode.h"

namespace lk63 {
namespace {

// Writes only the last two decimal digits of `value`, with a leading zero; callers pass values
// from 0 to 99.
void AppendTwoDigits(std::string& out, int value) {
    out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// Civil date from a day count (days since 1970-01-01), proleptic Gregorian.
void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    // The day count is shifted and split into 400-year eras, and years are counted from March, so
    // that a leap day falls at the end of a year; the months are mapped back to January-based
    // afterwards. For example, z = 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, so d =
    // 1, m = 1 and y is raised from 1969 to 1970: 1970-01-01.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // March-based months 11 and 12 are January and February of the next civil year.
    if (m <= 2) ++y;
}

std::string DateTimeText(TDateTime value) {
    // A non-finite value, or one beyond ten million days, gives an empty text instead of a date.
    if (!std::isfinite(value.Days) || std::fabs(value.Days) > 1.0e7) return {};
    const double whole = std::floor(value.Days);
    // The fraction is rounded to whole seconds. A fraction that rounds to 86400 carries into the
    // next day, so 23:59:59.6 becomes 00:00:00 of the following date.
    auto seconds = static_cast<std::int64_t>(std::floor((value.Days - whole) * 86400.0 + 0.5));
    auto days = static_cast<std::int64_t>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    std::string out;
    // Day 0 prints no date and any other day prints no time when the time is midnight. For
    // example, 0 gives "00:00:00", 1.5 gives "31.12.1899 12:00:00" and 2.0 gives "01.01.1900".
    if (days != 0) {
        std::int64_t y = 0;
        int m = 0, d = 0;
        CivilFromDays(days - 25569, y, m, d);  // 25569: 1899-12-30 to 1970-01-01
        AppendTwoDigits(out, d);
        out.push_back('.');
        AppendTwoDigits(out, m);
        out.push_back('.');
        std::array<char, 24> buffer{};
        const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), y);
        // Pads the year with zeros to at least four characters; longer years are written in full.
        out.append(static_cast<std::size_t>(4 - std::min<std::ptrdiff_t>(4, r.ptr - buffer.data())), '0');
        out.append(buffer.data(), r.ptr);
    }
    if (seconds != 0 || days == 0) {
        if (!out.empty()) out.push_back(' ');
        AppendTwoDigits(out, static_cast<int>(seconds / 3600));
        out.push_back(':');
        AppendTwoDigits(out, static_cast<int>(seconds / 60 % 60));
        out.push_back(':');
        AppendTwoDigits(out, static_cast<int>(seconds % 60));
    }
    return out;
}

// Fifteen significant digits, the usual display precision, without
// trailing zeros; "." whatever the locale.
std::string FloatText(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    std::array<char, 64> buffer{};
    // The general format picks fixed or exponent notation and drops trailing zeros, so 0.1 gives
    // "0.1" and 1e20 gives "1e+20".
    const auto r =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
    return std::string(buffer.data(), r.ptr);
}

}  // namespace

std::string TVariant::ToUtf8() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        // Strings need no formatting. An 8-bit string is returned as it is, so it is taken to be
        // UTF-8 already.
        std::string operator()(const std::u16string& s) const { return platform::Utf16ToUtf8(s); }
        std::string operator()(std::int64_t v) const {
            std::array<char, 24> buffer{};
            const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
            return std::string(buffer.data(), r.ptr);
        }
        std::string operator()(double v) const { return FloatText(v); }
        std::string operator()(TDateTime v) const { return DateTimeText(v); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
    };
    // A default TVariant has no data_, and Data() then gives the static null value, which prints
    // as an empty text.
    return std::visit(Visitor{}, Data());
}

std::u16string TVariant::ToText() const {
    std::u16string text;
    AppendText(text);
    return text;
}

void TVariant::AppendText(std::u16string& out, std::size_t roomAfter) const {
    if (const auto* wide = std::get_if<std::u16string>(&Data())) {
        // A UTF-16 value is copied straight in, after reserving its length and `roomAfter`.
        out.reserve(out.size() + wide->size() + roomAfter);
        out += *wide;
    } else if (const auto* text = std::get_if<std::string>(&Data())) {
        platform::AppendUtf16(out, *text, roomAfter);
    } else {
        // Every value that is not a string is formatted as UTF-8 first and then converted into
        // place.
        platform::AppendUtf16(out, ToUtf8(), roomAfter);
    }
}

std::shared_ptr<const std::u16string> TVariant::SharedWideText() const {
    const auto* wide = data_ ? std::get_if<std::u16string>(data_.get()) : nullptr;
    // The aliasing constructor shares ownership of the whole variant while pointing at the string
    // inside it, so the text lives as long as any TVariant copy or any returned pointer.
    return wide ? std::shared_ptr<const std::u16string>(data_, wide) : nullptr;
}

const TVariant::TData& TVariant::Null() {
    // A single shared null value, so that Data() can always return a reference even when data_ is
    // empty.
    static const TData null;
    return null;
}

}  // namespace lk63
