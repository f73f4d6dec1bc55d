#pragma once
// The stored properties of an object, each with its name and its text form.
// Every class lists its own after its base's; the serializer, the loader and
// the difference text all work from this one list, which each class makes
// once for all its objects.

#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace lk63 {

class TrpComponent;

struct TProperty {
    // Points to text that outlives every list (a literal or a static table).
    std::string_view Name;
    // Value properties: the text form, a check that a text is acceptable, and
    // the assignment (only called with checked text).
    std::function<std::string(const TrpComponent&)> Get;
    std::function<bool(const TrpComponent&, std::string_view)> Check;
    std::function<void(TrpComponent&, std::string_view)> Set;
    // Reference properties: the object referred to; its text form is its Name.
    std::function<TrpComponent*(const TrpComponent&)> GetRef;
    std::function<bool(TrpComponent&, TrpComponent*)> SetRef;  // false: not an object of the right kind

    [[nodiscard]] bool IsReference() const { return static_cast<bool>(GetRef); }
};

namespace property_text {

std::string FloatText(double value);
bool ParseFloat(std::string_view text, double& value);  // finite numbers only
std::string BoolText(bool value);
bool ParseBool(std::string_view text, bool& value);
std::string FromWide(const std::u16string& text);
std::u16string ToWide(std::string_view text);
// The position of `text` in `names`; -1 when it is not there.
int IndexOf(std::span<const std::string_view> names, std::string_view text);

template <typename T>
std::string IntegerText(T value) {
    std::array<char, 24> buffer{};
    const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), r.ptr);
}

template <typename T>
bool ParseInteger(std::string_view text, T& value) {
    if (text.empty() || text.front() == '+') return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc{} && r.ptr == text.data() + text.size();
}

}  // namespace property_text

// The properties of one class in definition order. Every accessor takes the
// object it works on, so the class lists them once and all its objects share
// the list.
class TPropertyList {
public:
    [[nodiscard]] const std::vector<TProperty>& Items() const { return items_; }
    [[nodiscard]] const TProperty* Find(std::string_view name) const;
    // Where the first property named like property `index` stands: the one
    // that reading the name back sets.
    [[nodiscard]] std::size_t FirstOfName(std::size_t index) const { return firstOfName_[index]; }

    TProperty& Add(std::string_view name) {
        TProperty& p = items_.emplace_back();
        p.Name = name;
        return p;
    }
    // Called once the class has listed all its properties.
    void Seal();

private:
    std::vector<TProperty> items_;
    std::vector<std::size_t> firstOfName_;
};

// Adds the properties of a `T` that the accessors reach from the object they
// are given: the object itself, for a class listing its own, or a part of it.
// An accessor is a member pointer or a lambda without captures; a capture
// would tie the shared list to one object.
template <typename T>
class TPropertiesOf {
public:
    using TReach = T& (*)(TrpComponent&);
    // The type of the field a one-accessor form is given.
    template <typename F>
    using FieldType = std::remove_cvref_t<std::invoke_result_t<F&, T&>>;

    explicit TPropertiesOf(TPropertyList& list)
        : list_(list), reach_([](TrpComponent& c) -> T& { return static_cast<T&>(c); }) {}
    TPropertiesOf(TPropertyList& list, TReach reach) : list_(list), reach_(reach) {}

    // The one-accessor forms take a field: a member pointer, or a lambda
    // giving the field by reference. The two-accessor forms take a getter
    // `(const T&) -> value` and a setter `(T&, value)`.
    template <typename F>
    void Float(std::string_view name, F field) {
        Float(name, Getter(field), FieldSetter<double>(field));
    }
    template <typename G, typename S>
    void Float(std::string_view name, G get, S set) {
        Shared<G, S>();
        AddValue<double>(name, get, set, [](double v) { return property_text::FloatText(v); },
                         [](std::string_view t, double& v) { return property_text::ParseFloat(t, v); });
    }

    template <typename F>
    void Boolean(std::string_view name, F field) {
        Boolean(name, Getter(field), FieldSetter<bool>(field));
    }
    template <typename G, typename S>
    void Boolean(std::string_view name, G get, S set) {
        Shared<G, S>();
        AddValue<bool>(name, get, set, [](bool v) { return property_text::BoolText(v); },
                       [](std::string_view t, bool& v) { return property_text::ParseBool(t, v); });
    }

    template <typename F>
    void Text(std::string_view name, F field) {
        Text(name, Getter(field), FieldSetter<std::string>(field));
    }
    template <typename G, typename S>
    void Text(std::string_view name, G get, S set) {
        Text(name, get, set, [](const T&, std::string_view) { return true; });
    }
    // `check(const T&, text)` refuses a text before anything is set.
    template <typename G, typename S, typename C>
    void Text(std::string_view name, G get, S set, C check) {
        Shared<G, S, C>();
        TProperty& p = list_.Add(name);
        const TReach reach = reach_;
        p.Get = [reach, get](const TrpComponent& c) { return std::string(std::invoke(get, Reach(reach, c))); };
        p.Check = [reach, check](const TrpComponent& c, std::string_view t) { return check(Reach(reach, c), t); };
        p.Set = [reach, set](TrpComponent& c, std::string_view t) { std::invoke(set, reach(c), std::string(t)); };
    }

    template <typename G, typename S>
    void WideText(std::string_view name, G get, S set) {
        Shared<G, S>();
        AddValue<std::u16string>(name, get, set, [](const std::u16string& v) { return property_text::FromWide(v); },
                                 [](std::string_view t, std::u16string& v) {
                                     v = property_text::ToWide(t);
                                     return true;
                                 });
    }

    // `get(const T&)` gives the object referred to; `set(T&, object)` is
    // false for an object of the wrong kind.
    template <typename G, typename S>
    void Reference(std::string_view name, G get, S set) {
        Shared<G, S>();
        TProperty& p = list_.Add(name);
        const TReach reach = reach_;
        p.GetRef = [reach, get](const TrpComponent& c) -> TrpComponent* { return std::invoke(get, Reach(reach, c)); };
        p.SetRef = [reach, set](TrpComponent& c, TrpComponent* target) -> bool {
            return std::invoke(set, reach(c), target);
        };
    }

    template <typename V, typename G, typename S>
    requires std::is_integral_v<V>
    void Integer(std::string_view name, G get, S set) {
        Shared<G, S>();
        AddValue<V>(name, get, set, [](V v) { return property_text::IntegerText(v); },
                    [](std::string_view t, V& v) { return property_text::ParseInteger(t, v); });
    }
    template <typename F>
    void Integer(std::string_view name, F field) {
        using V = FieldType<F>;
        Integer<V>(name, Getter(field), FieldSetter<V>(field));
    }

    // A set stored as bits; bits outside `mask` are refused.
    template <typename V, typename G, typename S>
    requires std::is_unsigned_v<V>
    void Bits(std::string_view name, V mask, G get, S set) {
        Shared<G, S>();
        AddValue<V>(name, get, set, [](V v) { return property_text::IntegerText(v); },
                    [mask](std::string_view t, V& v) {
                        return property_text::ParseInteger(t, v) && (v & static_cast<V>(~mask)) == 0;
                    });
    }
    template <typename F>
    void Bits(std::string_view name, FieldType<F> mask, F field) {
        using V = FieldType<F>;
        Bits<V>(name, mask, Getter(field), FieldSetter<V>(field));
    }

    // Enumerations are written by the names of their values; `names` (a
    // static table) is indexed by the value.
    template <typename E, std::size_t N, typename G, typename S>
    requires std::is_enum_v<E>
    void Enum(std::string_view name, const std::array<std::string_view, N>& names, G get, S set) {
        Shared<G, S>();
        const std::array<std::string_view, N>* table = &names;
        AddValue<E>(
            name, get, set,
            [table](E v) {
                const auto i = static_cast<std::size_t>(v);
                return i < N ? std::string((*table)[i]) : std::string();
            },
            [table](std::string_view t, E& v) {
                const int i = property_text::IndexOf(*table, t);
                if (i < 0) return false;
                v = static_cast<E>(i);
                return true;
            });
    }
    template <std::size_t N, typename F>
    void Enum(std::string_view name, const std::array<std::string_view, N>& names, F field) {
        using E = FieldType<F>;
        Enum<E>(name, names, Getter(field), FieldSetter<E>(field));
    }

private:
    template <typename... F>
    static constexpr void Shared() {
        static_assert(((std::is_member_pointer_v<F> || std::is_empty_v<F> || requires { F::kHoldsField; }) && ...),
                      "a property accessor captures nothing: the list is shared by every object of the class");
    }
    static const T& Reach(TReach reach, const TrpComponent& c) { return reach(const_cast<TrpComponent&>(c)); }

    // Accessors made from a field keep it; they are this class's own, not
    // the caller's, so they may.
    template <typename F>
    static auto Getter(F field) {
        Shared<F>();
        return TBound<F>{field};
    }
    template <typename V, typename F>
    static auto FieldSetter(F field) {
        Shared<F>();
        return TFieldSetter<F, V>{field};
    }
    template <typename F>
    struct TBound {
        static constexpr bool kHoldsField = true;
        F Field;
        decltype(auto) operator()(const T& o) const { return std::invoke(Field, o); }
    };
    template <typename F, typename V>
    struct TFieldSetter {
        static constexpr bool kHoldsField = true;
        F Field;
        void operator()(T& o, V v) const { std::invoke(Field, o) = std::move(v); }
    };
    template <typename V, typename G, typename S, typename ToText, typename Parse>
    void AddValue(std::string_view name, G get, S set, ToText toText, Parse parse) {
        TProperty& p = list_.Add(name);
        const TReach reach = reach_;
        p.Get = [reach, get, toText](const TrpComponent& c) {
            return toText(static_cast<V>(std::invoke(get, Reach(reach, c))));
        };
        p.Check = [parse](const TrpComponent&, std::string_view t) {
            V v{};
            return parse(t, v);
        };
        p.Set = [reach, set, parse](TrpComponent& c, std::string_view t) {
            V v{};
            if (parse(t, v)) std::invoke(set, reach(c), std::move(v));
        };
    }

    TPropertyList& list_;
    TReach reach_;
};

}  // namespace lk63
