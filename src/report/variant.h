#pragma once
// The variant value of report variables, data set fields and expression
// results: null, a string (UTF-8 or UTF-16), an integer, a float, a date-time
// or a boolean.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace lk63 {

// Days since 1899-12-30, the fraction being the time of day.
struct TDateTime {
    double Days = 0;
    friend bool operator==(const TDateTime&, const TDateTime&) = default;
};

class TVariant {
public:
    using TData =
        std::variant<std::monostate, std::string, std::u16string, std::int64_t, double, TDateTime, bool>;

    TVariant() = default;
    TVariant(std::string value) : data_(Share(std::move(value))) {}
    TVariant(const char* value) : data_(Share(std::string(value))) {}
    TVariant(std::u16string value) : data_(Share(std::move(value))) {}
    TVariant(std::int64_t value) : data_(Share(value)) {}
    TVariant(int value) : data_(Share(static_cast<std::int64_t>(value))) {}
    TVariant(double value) : data_(Share(value)) {}
    TVariant(TDateTime value) : data_(Share(value)) {}
    TVariant(bool value) : data_(Share(value)) {}

    [[nodiscard]] bool IsNull() const { return std::holds_alternative<std::monostate>(Data()); }
    // 8-bit or UTF-16 text.
    [[nodiscard]] bool IsString() const {
        return std::holds_alternative<std::string>(Data()) || std::holds_alternative<std::u16string>(Data());
    }
    [[nodiscard]] const TData& Data() const { return data_ ? *data_ : Null(); }

    // The text a memo prints for the value: Null gives an empty text, strings
    // their characters, numbers their usual decimal form (locale-independent),
    // booleans "True"/"False", date-times "DD.MM.YYYY HH:MM:SS".
    [[nodiscard]] std::u16string ToText() const;
    // Appends what ToText gives to `out`, with room reserved for `roomAfter`
    // more code units: a text of megabytes is converted into place once.
    void AppendText(std::u16string& out, std::size_t roomAfter = 0) const;
    // The same as UTF-8.
    [[nodiscard]] std::string ToUtf8() const;
    // The UTF-16 text of a UTF-16 value, shared with it; null for any other.
    [[nodiscard]] std::shared_ptr<const std::u16string> SharedWideText() const;

    friend bool operator==(const TVariant& a, const TVariant& b) { return a.Data() == b.Data(); }

private:
    // Copies share one value that never changes: a variable may hold a note
    // of megabytes, and values are copied from variables to memos.
    template <typename T>
    static std::shared_ptr<const TData> Share(T value) {
        return std::make_shared<const TData>(std::in_place_type<T>, std::move(value));
    }
    static const TData& Null();

    std::shared_ptr<const TData> data_;  // none: Null
};

}  // namespace lk63
