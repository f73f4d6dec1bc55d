#pragma once
// The stored properties of an object, each with its name and its text form.
// Every class lists its own after its base's; the serializer, the loader and
// the difference text all work from this one list, which each class makes
// once for all its objects.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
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
    // Value properties, typed: what the text forms give, without making and
    // reading the text. Same(a, b) is Get(a) == Get(b) for two objects of
    // the class. Copy(target, source) does what Set(target, Get(source))
    // does after Check passed, and is false, doing nothing, when Check would
    // refuse the text or the text would not carry the value exactly (a
    // number that is not finite, a broken UTF-16 text): then only the text
    // forms can tell what happens.
    std::function<bool(const TrpComponent&, const TrpComponent&)> Same;
    std::function<bool(TrpComponent&, const TrpComponent&)> Copy;
    // Reference properties: the object referred to; its text form is its Name.
    std::function<TrpComponent*(const TrpComponent&)> GetRef;
    std::function<bool(TrpComponent&, TrpComponent*)> SetRef;  // false: not an object of the right kind

    // The text is read through a link to another object (a data set's
    // name): it changes without the object changing, so a text kept of it
    // is not the object's own now.
    bool Linked = false;
    // Set by the list: Font.* and ParentFont, written together when one of
    // them differs; l and t, which a band always carries.
    bool FontPart = false;
    bool Position = false;

    // A value kept in a plain field, the same place in every object of the
    // class: Same and Copy then read and write it without a call (see
    // SameField and CopyField). Copy writes it only where the assignment is
    // plain and every value of it reads back from its text.
    enum class TFieldType : std::uint8_t { None, Double, Bool, Int32, UInt8, Enum, String };
    TFieldType FieldType = TFieldType::None;
    bool PlainCopy = false;
    std::uint8_t BitMask = 0xFF;  // UInt8: the bits a value may have
    std::uint32_t EnumCount = 0;  // Enum: the names in the table
    std::ptrdiff_t FieldOffset = 0;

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
// Whether FromWide and ToWide give the text back: no unpaired surrogate.
bool WellFormed(std::u16string_view text);

// Whether two numbers have the same FloatText, without writing it: distinct
// finite numbers have distinct shortest texts (0 and -0 included).
inline bool SameFloat(double a, double b) {
    if (std::memcmp(&a, &b, sizeof a) == 0) return true;
    return std::isnan(a) && std::isnan(b) && FloatText(a) == FloatText(b);
}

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

namespace property_field {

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
inline std::uint32_t EnumOf(const TProperty& p, const TrpComponent& object) {
    std::uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&object) + p.FieldOffset, sizeof value);
    return value;
}

}  // namespace property_field

// Same(a, b) for a property kept in a plain field; false when it is not.
// Inline, as CopyField: the store calls them for every property of every
// object it records and rebuilds.
inline bool SameField(const TProperty& p, const TrpComponent& a, const TrpComponent& b) {
    using property_field::FieldOf;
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
            const std::uint32_t x = property_field::EnumOf(p, a), y = property_field::EnumOf(p, b);
            return x == y || (x >= p.EnumCount && y >= p.EnumCount);
        }
        case T::String:
            return FieldOf<std::string>(p, a) == FieldOf<std::string>(p, b);
        case T::None:
            break;
    }
    return false;
}

// Copy(target, source) where it writes a plain field: 1 copied, 0 declined
// (as Copy declines), -1 not such a property.
inline int CopyField(const TProperty& p, TrpComponent& target, const TrpComponent& source) {
    using property_field::CopyIf;
    using property_field::FieldOf;
    using T = TProperty::TFieldType;
    if (!p.PlainCopy) return -1;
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
            if (property_field::EnumOf(p, source) >= p.EnumCount) return 0;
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

// The properties of one class in definition order. Every accessor takes the
// object it works on, so the class lists them once and all its objects share
// the list.
class TPropertyList {
public:
    [[nodiscard]] const std::vector<TProperty>& Items() const { return items_; }
    // The first property of that name (case-sensitive), or none.
    [[nodiscard]] const TProperty* Find(std::string_view name) const;
    // Where the first property named like property `index` stands: the one
    // that reading the name back sets.
    [[nodiscard]] std::size_t FirstOfName(std::size_t index) const { return firstOfName_[index]; }
    // Whether no two properties share a name: reading the texts back then
    // sets each property from its own text.
    [[nodiscard]] bool UniqueNames() const { return uniqueNames_; }
    // Whether every value property has its typed forms.
    [[nodiscard]] bool Typed() const { return typed_; }

    TProperty& Add(std::string_view name) {
        TProperty& p = items_.emplace_back();
        p.Name = name;
        return p;
    }
    TProperty& Last() { return items_.back(); }
    // Called once the class has listed all its properties.
    void Seal();
    // An object of the class, while it lists its properties: where its
    // plain fields lie is where they lie in every object of the class.
    void SetProbe(const TrpComponent* object) { probe_ = object; }
    [[nodiscard]] const TrpComponent* Probe() const { return probe_; }

private:
    std::vector<TProperty> items_;
    std::vector<std::size_t> firstOfName_;
    std::unordered_map<std::string_view, std::size_t> byName_;  // first of each name
    bool uniqueNames_ = true;
    bool typed_ = true;
    const TrpComponent* probe_ = nullptr;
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
        AddValue<double>(
            name, get, set, [](double v) { return property_text::FloatText(v); },
            [](std::string_view t, double& v) { return property_text::ParseFloat(t, v); },
            [](double v) { return std::isfinite(v); }, [](double a, double b) { return property_text::SameFloat(a, b); });
    }

    template <typename F>
    void Boolean(std::string_view name, F field) {
        Boolean(name, Getter(field), FieldSetter<bool>(field));
    }
    template <typename G, typename S>
    void Boolean(std::string_view name, G get, S set) {
        Shared<G, S>();
        AddValue<bool>(
            name, get, set, [](bool v) { return property_text::BoolText(v); },
            [](std::string_view t, bool& v) { return property_text::ParseBool(t, v); }, [](bool) { return true; },
            [](bool a, bool b) { return a == b; });
    }

    template <typename F>
    void Text(std::string_view name, F field) {
        Text(name, Getter(field), FieldSetter<std::string>(field));
    }
    template <typename G, typename S>
    void Text(std::string_view name, G get, S set) {
        Text(name, get, set, [](const T&, std::string_view) { return true; });
        NoteField<std::string>(list_.Last(), get, set, TProperty::TFieldType::String);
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
        p.Same = [reach, get](const TrpComponent& a, const TrpComponent& b) {
            const auto& x = std::invoke(get, Reach(reach, a));
            const auto& y = std::invoke(get, Reach(reach, b));
            return std::string_view(x) == std::string_view(y);
        };
        p.Copy = [reach, get, set, check](TrpComponent& target, const TrpComponent& source) {
            std::string v(std::invoke(get, Reach(reach, source)));
            if (!check(Reach(reach, target), v)) return false;
            std::invoke(set, reach(target), std::move(v));
            return true;
        };
    }
    // A text read through a link to another object (see TProperty::Linked).
    template <typename G, typename S>
    void LinkedText(std::string_view name, G get, S set) {
        Text(name, get, set);
        list_.Last().Linked = true;
        list_.Last().FieldType = TProperty::TFieldType::None;
    }

    template <typename G, typename S>
    void WideText(std::string_view name, G get, S set) {
        Shared<G, S>();
        AddValue<std::u16string>(
            name, get, set, [](const std::u16string& v) { return property_text::FromWide(v); },
            [](std::string_view t, std::u16string& v) {
                v = property_text::ToWide(t);
                return true;
            },
            [](const std::u16string& v) { return property_text::WellFormed(v); },
            [](const std::u16string& a, const std::u16string& b) {
                if (a == b) return true;
                // Unpaired surrogates all read as U+FFFD.
                if (property_text::WellFormed(a) && property_text::WellFormed(b)) return false;
                return property_text::FromWide(a) == property_text::FromWide(b);
            });
        // Every text reads: no need to convert it to know.
        list_.Last().Check = [](const TrpComponent&, std::string_view) { return true; };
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
        AddValue<V>(
            name, get, set, [](V v) { return property_text::IntegerText(v); },
            [](std::string_view t, V& v) { return property_text::ParseInteger(t, v); }, [](V) { return true; },
            [](V a, V b) { return a == b; });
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
        AddValue<V>(
            name, get, set, [](V v) { return property_text::IntegerText(v); },
            [mask](std::string_view t, V& v) {
                return property_text::ParseInteger(t, v) && (v & static_cast<V>(~mask)) == 0;
            },
            [mask](V v) { return (v & static_cast<V>(~mask)) == 0; }, [](V a, V b) { return a == b; });
        list_.Last().BitMask = static_cast<std::uint8_t>(mask);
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
            },
            // Names are unique in a table, so the value reads back as written.
            [](E v) { return static_cast<std::size_t>(v) < N; },
            [](E a, E b) {
                // Values outside the table all write as "".
                return a == b || (static_cast<std::size_t>(a) >= N && static_cast<std::size_t>(b) >= N);
            });
        list_.Last().EnumCount = static_cast<std::uint32_t>(N);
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
        static constexpr bool kAssignsField = true;
        F Field;
        void operator()(T& o, V v) const { std::invoke(Field, o) = std::move(v); }
    };
    // `exact(v)`: parse(toText(v)) succeeds and gives v back. `same(a, b)`:
    // toText(a) == toText(b).
    template <typename V, typename G, typename S, typename ToText, typename Parse, typename Exact, typename Same>
    void AddValue(std::string_view name, G get, S set, ToText toText, Parse parse, Exact exact, Same same) {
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
        p.Same = [reach, get, same](const TrpComponent& a, const TrpComponent& b) {
            return same(static_cast<V>(std::invoke(get, Reach(reach, a))), static_cast<V>(std::invoke(get, Reach(reach, b))));
        };
        p.Copy = [reach, get, set, exact](TrpComponent& target, const TrpComponent& source) {
            V v = static_cast<V>(std::invoke(get, Reach(reach, source)));
            if (!exact(v)) return false;
            std::invoke(set, reach(target), std::move(v));
            return true;
        };
        if constexpr (std::is_same_v<V, double>) {
            NoteField<V>(p, get, set, TProperty::TFieldType::Double);
        } else if constexpr (std::is_same_v<V, bool>) {
            NoteField<V>(p, get, set, TProperty::TFieldType::Bool);
        } else if constexpr (std::is_enum_v<V> && sizeof(V) == 4) {
            NoteField<V>(p, get, set, TProperty::TFieldType::Enum);
        } else if constexpr (std::is_integral_v<V> && sizeof(V) == 4) {
            NoteField<V>(p, get, set, TProperty::TFieldType::Int32);
        } else if constexpr (std::is_integral_v<V> && std::is_unsigned_v<V> && sizeof(V) == 1) {
            NoteField<V>(p, get, set, TProperty::TFieldType::UInt8);
        }
    }

    // A getter that reads a field: a member object pointer, or the one-accessor forms' own.
    template <typename G>
    static constexpr bool kFieldGetter = std::is_member_object_pointer_v<G> || requires { G::kHoldsField; };

    // Records where a field property's value lies, when `get` reads a field
    // of type V (not a value made by a function).
    template <typename V, typename G, typename S>
    void NoteField(TProperty& p, const G& get, const S&, TProperty::TFieldType type) {
        if constexpr (kFieldGetter<G>) {
            using R = std::invoke_result_t<const G&, const T&>;
            if constexpr (std::is_lvalue_reference_v<R> && std::is_same_v<std::remove_cvref_t<R>, V>) {
                const TrpComponent* probe = list_.Probe();
                if (!probe) return;
                const auto* field = reinterpret_cast<const char*>(&std::invoke(get, Reach(reach_, *probe)));
                p.FieldOffset = field - reinterpret_cast<const char*>(probe);
                p.FieldType = type;
                // Plain assignment, and for a text no check that could refuse it.
                p.PlainCopy = kFieldSetter<S> && (type != TProperty::TFieldType::String || !p.Linked);
            }
        }
    }
    template <typename S>
    static constexpr bool kFieldSetter = requires { S::kAssignsField; };

    TPropertyList& list_;
    TReach reach_;
};

}  // namespace lk63
