/*
 * Turns the properties of report objects into attribute text and back, finds the properties that
 * differ from a source object, and builds or fills objects from text or from another object. Every
 * path walks the TProperty entries of an object's TPropertyList in definition order. Writing reads
 * each entry through Get, or for a reference through GetRef and the target's Name. Reading parses
 * the attributes, checks every one, and only then sets them. References read from text are either
 * looked up at once in the object's report or handed back as TrpPendingReference records for
 * ResolveReference. StoredProperties takes a snapshot, keyed by property index, that
 * DifferenceText and the source-based BuildComponent read in place of the live source values.
 */
#include "report/serializer.h"

#include "report/attribute_text.h"
#include "report/band.h"
#include "report/error.h"
#include "report/report.h"

#include <algorithm>

namespace lk63 {
namespace {

// Writing only reads through the getters of the list.
const TPropertyList& PropertiesOf(const TrpComponent& object) { return object.Properties(); }

// A reference becomes the Name of the object it points to, or an empty text when it points
// nowhere, so the text never holds a pointer.
std::string TextOf(const TProperty& p, const TrpComponent& object) {
    if (!p.IsReference()) return p.Get(object);
    const TrpComponent* target = p.GetRef(object);
    return target ? target->Name() : std::string();
}

}  // namespace

// Writes every property, with no filtering, in the order of Items(), so the attribute order
// follows definition order.
std::string PropertyText(const TrpComponent& object) {
    const TPropertyList& list = PropertiesOf(object);
    std::string out;
    for (const TProperty& p : list.Items()) AppendAttribute(out, p.Name, TextOf(p, object));
    return out;
}

std::string FullPropertyText(const TrpComponent& object) {
    // Nothing is put between the class name and the attributes. BuildComponent(fullText) ends the
    // class name at the first space, tab, CR or LF, so this relies on each attribute from
    // AppendAttribute starting with white space, as in ` Name="value"`.
    return std::string(object.ClassName()) + PropertyText(object);
}

namespace {

// Whether the store keeps the text of this property beside the object.
bool KeptAsText(const TProperty& p) { return !p.IsReference() && (p.Linked || !p.Same || !p.Copy); }

// A linear search over the stored pairs. The pointer refers into `stored` and stays valid only
// while `stored` lives unchanged; it is null when property `index` has no kept text.
const std::string* KeptText(const TrpStoredProperties& stored, std::size_t index) {
    for (const auto& [i, text] : stored.Texts)
        if (i == index) return &text;
    return nullptr;
}

}  // namespace

// The indexes are positions in Items(). KeptText later looks them up against the property list of
// the source or of a new object of the same class, so a snapshot only makes sense beside an object
// whose list has the same order.
TrpStoredProperties StoredProperties(const TrpComponent& object) {
    const auto& items = PropertiesOf(object).Items();
    TrpStoredProperties stored;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (KeptAsText(items[i])) stored.Texts.emplace_back(i, items[i].Get(object));
    return stored;
}

namespace {

// The attributes of `object` whose property i differs(i) from the source's.
template <typename Differs>
std::string Differences(const TrpComponent& object, const TPropertyList& mine, Differs differs) {
    // First pass: collect the indexes of the differing properties and note whether any FontPart
    // property differs. Second pass: write in definition order. Because the first pass runs in
    // ascending order, `changed` is sorted and a single cursor `next` can be merged against `i`.
    const auto& a = mine.Items();
    // Mostly a few of about a hundred differ: the texts are made only for
    // those written.
    std::vector<std::uint16_t> changed;
    bool fontDiffers = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!differs(i)) continue;
        changed.push_back(static_cast<std::uint16_t>(i));
        if (a[i].FontPart) fontDiffers = true;
    }
    const bool band = object.Is(TrpKind::Band);
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Merge step: `changed[next]` is the next differing index still to come, so comparing it
        // with `i` replaces a search.
        const bool differing = next < changed.size() && changed[next] == i;
        if (differing) ++next;
        // Besides the differing properties, a band writes every Position property, and a font
        // difference writes every FontPart property. For example, if only one of the font
        // properties differs, all FontPart attributes are still written, so that applying the text
        // rebuilds the whole font.
        if (differing || (band && a[i].Position) || (fontDiffers && a[i].FontPart))
            AppendAttribute(out, a[i].Name, TextOf(a[i], object));
    }
    return out;
}

// The differences from a source of the same class, whose property text
// `theirs(i)` gives where the typed comparison cannot stand for it.
template <typename TheirText>
std::string DifferencesFromSource(const TrpComponent& object, const TrpComponent& source, TheirText theirs) {
    // Different class names: a copy of `source` could not take the text, so every property is
    // written.
    if (object.ClassName() != source.ClassName()) return PropertyText(object);
    const TPropertyList& mine = PropertiesOf(object);
    const TPropertyList& their = PropertiesOf(source);
    const auto& a = mine.Items();
    const auto& b = their.Items();
    // Two distinct lists under one class name mean two types. The values are then compared as text
    // index by index, with b[i] taken as the counterpart of a[i].
    if (&mine != &their) {
        // Another type under the same class name: property by property as text.
        return Differences(object, mine, [&](std::size_t i) {
            // References are equal only when both point to the very same object.
            if (a[i].IsReference()) return a[i].GetRef(object) != b[i].GetRef(source);
            const std::string* kept = theirs(i);
            // The source's kept text, when there is one, stands for the value the source had when
            // the snapshot was taken.
            return a[i].Get(object) != (kept ? *kept : b[i].Get(source));
        });
    }
    return Differences(object, mine, [&](std::size_t i) {
        const TProperty& p = a[i];
        // Tests run in this order: a typed field compared directly, a reference by identity, a
        // kept text, the property's own Same comparison, and finally the texts. A kept text is
        // therefore consulted only for properties with no FieldType.
        if (p.FieldType != TProperty::TFieldType::None) return !SameField(p, object, source);
        if (p.IsReference()) return p.GetRef(object) != p.GetRef(source);
        if (const std::string* kept = theirs(i)) return p.Get(object) != *kept;
        if (p.Same) return !p.Same(object, source);
        return p.Get(object) != p.Get(source);
    });
}

}  // namespace

std::string DifferenceText(const TrpComponent& object, const TrpComponent& source) {
    // With no snapshot, `theirs` is always null, so the live values of `source` are compared.
    return DifferencesFromSource(object, source, [](std::size_t) -> const std::string* { return nullptr; });
}

std::string DifferenceText(const TrpComponent& object, const TrpComponent& source,
                           const TrpStoredProperties& sourceTexts) {
    // Kept texts of the snapshot replace the live source values for the indexes they cover.
    return DifferencesFromSource(object, source,
                                 [&sourceTexts](std::size_t i) { return KeptText(sourceTexts, i); });
}

// Runs in two passes: the first parses, finds and checks every attribute, and the second sets
// them. A TrpError from the first pass therefore leaves the object untouched. The reserve counts
// '=' so that the attribute views are allocated once; a value containing '=' only makes the
// reserve larger.
void ApplyProperties(TrpComponent& object, std::string_view attributes,
                     std::vector<TrpPendingReference>* references) {
    // Rebuilding a page applies a text to every object: no copies of names and values.
    std::vector<TAttributeView> mine;
    // One allocation: each attribute has its '=' (a value may add more).
    mine.reserve(static_cast<std::size_t>(std::count(attributes.begin(), attributes.end(), '=')));
    // Passed to ParseAttributes beside `mine` and kept until the end, so that any views it backs
    // stay valid while the values are applied.
    std::forward_list<std::string> scratch;
    ParseAttributes(attributes, mine, scratch);
    const TPropertyList& list = object.Properties();
    std::vector<const TProperty*> found;
    found.reserve(mine.size());
    for (const auto& [name, value] : mine) {
        const TProperty* p = list.Find(name);
        if (!p) throw TrpError("Unknown property " + std::string(name) + " of " + std::string(object.ClassName()));
        // References are not checked here: their value is a Name, which only makes sense once it
        // is looked up.
        if (!p->IsReference() && !p->Check(object, value)) {
            throw TrpError("Invalid value \"" + std::string(value) + "\" of property " + std::string(name) + " of " +
                           std::string(object.ClassName()));
        }
        found.push_back(p);
    }
    // Applied in text order, so when a name appears twice, the later value overwrites the earlier
    // one.
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const TProperty& p = *found[i];
        const std::string_view value = mine[i].Value;
        if (!p.IsReference()) {
            p.Set(object, value);
        } else if (value.empty()) {
            p.SetRef(object, nullptr);
        } else if (references) {
            // Deferred: the owner, the property name and the target Name are copied out, because
            // the views in `mine` die with this call.
            references->push_back({&object, std::string(p.Name), std::string(value)});
        } else {
            // Without a report, the lookup yields null. ResolveReference then reports false, and
            // the reference is cleared. A Name that is not found, or a target that is refused,
            // ends the same way.
            const TrpReport* report = object.Report();
            if (!ResolveReference({&object, std::string(p.Name), std::string(value)},
                                  report ? report->FindObject(value) : nullptr)) {
                p.SetRef(object, nullptr);
            }
        }
    }
}

// Returns true only when SetRef accepted the target and the target is not null. A null target
// clears the reference but still returns false. A missing owner, an unknown property or a
// non-reference property returns false without any change.
bool ResolveReference(const TrpPendingReference& reference, TrpComponent* target) {
    if (!reference.Owner) return false;
    const TPropertyList& list = reference.Owner->Properties();
    const TProperty* p = list.Find(reference.Property);
    if (!p || !p->IsReference()) return false;
    try {
        return p->SetRef(*reference.Owner, target) && target != nullptr;
    } catch (const TrpError&) {
        return false;  // a circular Child: the reference keeps its value
    }
}

std::unique_ptr<TrpComponent> BuildComponent(std::string_view fullText,
                                             std::vector<TrpPendingReference>* references) {
    // The class name is everything before the first space, tab, CR or LF; a text with no such
    // character is all class name. The remainder, leading white space included, goes to
    // ApplyProperties.
    std::size_t end = 0;
    while (end < fullText.size() && fullText[end] != ' ' && fullText[end] != '\t' && fullText[end] != '\r' &&
           fullText[end] != '\n') {
        ++end;
    }
    const std::string_view className = fullText.substr(0, end);
    auto object = CreateComponent(className);
    if (!object) throw TrpError("Unknown class " + std::string(className));
    ApplyProperties(*object, fullText.substr(end), references);
    return object;
}

namespace {

// BuildComponent of the class name and the texts of every property, in
// definition order, then `attributes`.
std::unique_ptr<TrpComponent> BuildFromTexts(std::string_view className, const std::vector<std::string>& texts,
                                             std::string_view attributes) {
    // `texts` must hold one text per property of the class, in definition order, or a TrpError is
    // thrown before anything is set.
    auto object = CreateComponent(className);
    if (!object) throw TrpError("Unknown class " + std::string(className));
    {
        const TPropertyList& list = object->Properties();
        const auto& items = list.Items();
        if (items.size() != texts.size()) throw TrpError("Stored properties of another class");
        for (std::size_t i = 0; i < items.size(); ++i) {
            // FirstOfName maps every index to the first property of the same name, so a text
            // always goes to the first holder of its name. When names repeat, the later texts of
            // that name overwrite the earlier ones.
            const TProperty& p = items[list.FirstOfName(i)];
            // All texts are checked before any is set, as in ApplyProperties.
            if (!p.IsReference() && !p.Check(*object, texts[i])) {
                throw TrpError("Invalid value \"" + texts[i] + "\" of property " + std::string(items[i].Name) +
                               " of " + std::string(className));
            }
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            // A new object has no report to look a referred object up in.
            const TProperty& p = items[list.FirstOfName(i)];
            if (p.IsReference()) {
                p.SetRef(*object, nullptr);
            } else {
                p.Set(*object, texts[i]);
            }
        }
    }
    // No `references` vector is passed, so any reference in `attributes` is looked up in the new
    // object's report at once.
    ApplyProperties(*object, attributes);
    return object;
}

// What BuildFromTexts does with the texts of `source` and `stored`, by
// value; false when only the texts can tell (the object is then unfinished).
bool CopyStored(TrpComponent& object, const TrpComponent& source, const TrpStoredProperties& stored) {
    // Goes property by property. A reference is cleared. A typed field is copied with CopyField,
    // where a negative result means the property is not a typed field and 0 means it failed.
    // Otherwise a kept text is checked and set, and failing that the property's Copy function is
    // used. Any failure returns false at once and leaves the object partly filled.
    const auto& items = object.Properties().Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TProperty& p = items[i];
        if (p.IsReference()) {
            p.SetRef(object, nullptr);
        } else if (const int copied = CopyField(p, object, source); copied >= 0) {
            if (copied == 0) return false;
        } else if (const std::string* kept = KeptText(stored, i)) {
            if (!p.Check(object, *kept)) return false;
            p.Set(object, *kept);
        } else if (!p.Copy || !p.Copy(object, source)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<TrpComponent> BuildComponent(const TrpComponent& source, const TrpStoredProperties& stored,
                                             std::string_view attributes) {
    const std::string_view className = source.ClassName();
    auto object = CreateComponent(className);
    if (!object) throw TrpError("Unknown class " + std::string(className));
    const TPropertyList& list = object->Properties();
    // The fast path needs the very same list, so that indexes match, and unique names, so that
    // index i is the property BuildFromTexts would give texts[i]. When CopyStored fails, the
    // partly filled object is dropped on return and rebuilt from texts below.
    if (&list == &PropertiesOf(source) && list.UniqueNames() && CopyStored(*object, source, stored)) {
        ApplyProperties(*object, attributes);
        return object;
    }
    const auto& items = PropertiesOf(source).Items();
    std::vector<std::string> texts;
    texts.reserve(items.size());
    // Each text comes from the snapshot when kept and from the live source otherwise. Reference
    // texts are produced too, but BuildFromTexts clears every reference anyway.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string* kept = KeptText(stored, i);
        texts.push_back(kept ? *kept : TextOf(items[i], source));
    }
    return BuildFromTexts(className, texts, attributes);
}

void AssignProperties(TrpComponent& target, const TrpComponent& source) {
    // The class names are compared before anything is touched, so a mismatch throws with `target`
    // unchanged.
    if (target.ClassName() != source.ClassName()) {
        throw TrpError("Cannot assign " + std::string(source.ClassName()) + " to " +
                       std::string(target.ClassName()));
    }
    const TPropertyList& from = PropertiesOf(source);
    const TPropertyList& to = target.Properties();
    // The same type: values go across without being written as text.
    const bool sameType = &from == &to;
    // Walks by the source's indexes and uses the same index in the target's list.
    for (std::size_t i = 0; i < from.Items().size(); ++i) {
        const TProperty& s = from.Items()[i];
        const TProperty& t = to.Items()[i];
        if (s.IsReference()) {
            try {
                // A reference the target refuses (SetRef throws TrpError) is cleared rather than
                // left pointing at its old object.
                t.SetRef(target, s.GetRef(source));
            } catch (const TrpError&) {
                t.SetRef(target, nullptr);
            }
        } else if (sameType && CopyField(t, target, source) == 1) {
            continue;
        } else if (sameType && t.Copy && t.Copy(target, source)) {
            continue;
        } else if (const std::string value = s.Get(source); t.Check(target, value)) {
            t.Set(target, value);
        }
    }
}

}  // namespace lk63
