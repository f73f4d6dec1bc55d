/*
 * Holds the object tree that reports are built from. Each component owns its children, knows its
 * parent, and passes its font down to children that follow it. Adopt, MoveTo and Detach change
 * parent links and refuse cycles. The life token lets links see that their target is gone, and
 * ListOfClass builds each class's property list once, under a lock.
 */
#include "report/component.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "report/error.h"
#include "report/page.h"
#include "report/report.h"

namespace lk63 {

// Only A–Z are folded: "memo1" equals "MEMO1", but bytes of 0x80 and above must match exactly.
bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Links hold weak pointers to this token, so resetting it in the destructor makes each link to the
// object read as none.
TrpComponent::TrpComponent() : lifeToken_(std::make_shared<TrpComponent*>(this)) {}

namespace {

// One list per class, made when the first object of the class is asked.
const TPropertyList& ListOfClass(const TrpComponent& object) {
    static std::mutex mutex;
    // Never destroyed: the lists live as long as the process, and taking
    // them down at its exit would only cost time.
    static auto& lists = *new std::unordered_map<std::type_index, std::unique_ptr<TPropertyList>>;
    const std::lock_guard lock(mutex);
    // typeid of a polymorphic reference names the most derived class, so each band class gets a
    // list of its own.
    auto& list = lists[std::type_index(typeid(object))];
    if (!list) {
        list = std::make_unique<TPropertyList>();
        // The asking object is the probe only while its class defines the list; the list is then
        // sealed.
        list->SetProbe(&object);
        object.DefineProperties(*list);
        list->SetProbe(nullptr);
        list->Seal();
    }
    return *list;
}

// Sets one attribute of the font: the object is given a changed copy, so
// that the change passes to the children that follow it.
template <auto Change>
constexpr auto kFontSetter = [](TrpComponent& c, auto v) {
    // SetFont turns ParentFont off, so a stored font attribute leaves the object with a font of
    // its own.
    TrpFont font = c.Font();
    (font.*Change)(std::move(v));
    c.SetFont(font);
};

}  // namespace

const TPropertyList& TrpComponent::Properties() const {
    // Cached after the first call, so the lock is taken only once per object.
    if (!properties_) properties_ = &ListOfClass(*this);
    return *properties_;
}

TrpComponent::~TrpComponent() {
    lifeToken_.reset();  // links read as none from here on
    // Children go first, last attached first, while the parent is still whole.
    while (!objects_.empty()) objects_.pop_back();
}

void TrpComponent::SetBounds(double left, double top, double width, double height) {
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetHeight(height);
}

void TrpComponent::SetFont(const TrpFont& font) {
    font_ = font;
    parentFont_ = false;
    PassFontToChildren();
}

void TrpComponent::SetParentFont(bool value) {
    // Turning it off keeps the current font as the object's own. Turning it on while unattached
    // waits for Adopt.
    parentFont_ = value;
    if (value && parent_) TakeParentFont(parent_->font_);
}

void TrpComponent::TakeParentFont(const TrpFont& font) {
    font_ = font;
    PassFontToChildren();
}

// Recurses through TakeParentFont and stops at each child with its own font. A band following its
// page gets the page font, and so do the band's following children, but a memo with its own font
// keeps it.
void TrpComponent::PassFontToChildren() {
    for (const auto& child : objects_) {
        if (child->parentFont_) child->TakeParentFont(font_);
    }
}

void TrpComponent::Adopt(std::unique_ptr<TrpComponent> child) {
    // A null child is ignored. The walk covers this object and every ancestor, so nothing is
    // attached to itself or below itself.
    if (!child) return;
    if (child->parent_) throw TrpError("An attached object cannot be added again");
    for (const TrpComponent* p = this; p; p = p->parent_) {
        if (p == child.get()) throw TrpError("An object cannot be attached below itself");
    }
    child->parent_ = this;
    // `child` is emptied by the move below, so the object is reached through this reference.
    TrpComponent& raw = *child;
    objects_.push_back(std::move(child));
    if (raw.parentFont_) raw.TakeParentFont(font_);
}

void TrpComponent::MoveTo(TrpComponent& newParent) {
    if (!parent_) throw TrpError("Only an attached object can be moved to another parent");
    // Checked before Detach, so a refused move leaves the tree as it was. Moving to the current
    // parent reappends the object at the end.
    for (const TrpComponent* p = &newParent; p; p = p->parent_) {
        if (p == this) throw TrpError("An object cannot be attached below itself");
    }
    newParent.Adopt(Detach());
}

std::unique_ptr<TrpComponent> TrpComponent::Detach() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->objects_;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const std::unique_ptr<TrpComponent>& c) { return c.get() == this; });
    std::unique_ptr<TrpComponent> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

// Example: a memo at left 10 in a band at left 20 on a page at left 5 gives 35. A report itself
// gives 0.
double TrpComponent::AbsLeft() const {
    double sum = 0;
    for (const TrpComponent* c = this; c && !c->Is(TrpKind::Report); c = c->parent_) {
        sum += c->left_;
        if (c->Is(TrpKind::Page)) break;
    }
    return sum;
}

double TrpComponent::AbsTop() const {
    double sum = 0;
    for (const TrpComponent* c = this; c && !c->Is(TrpKind::Report); c = c->parent_) {
        sum += c->top_;
        if (c->Is(TrpKind::Page)) break;
    }
    return sum;
}

namespace {

void CollectObjects(const TrpComponent& c, std::vector<TrpComponent*>& out) {
    for (const auto& child : c.Objects()) {
        out.push_back(child.get());
        CollectObjects(*child, out);
    }
}

// Descendants are searched in preorder and the first match wins; the object itself is never
// compared.
TrpComponent* FindIn(const TrpComponent& c, std::string_view name) {
    for (const auto& child : c.Objects()) {
        if (SameTextAscii(child->Name(), name)) return child.get();
        if (TrpComponent* found = FindIn(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

std::vector<TrpComponent*> TrpComponent::AllObjects() const {
    std::vector<TrpComponent*> out;
    CollectObjects(*this, out);
    return out;
}

TrpComponent* TrpComponent::FindObject(std::string_view name) const { return FindIn(*this, name); }

// Starts at the object itself, and KindCast tests the kind bit instead of casting dynamically.
TrpPage* TrpComponent::Page() const {
    for (const TrpComponent* c = this; c; c = c->parent_) {
        if (const auto* page = KindCast<TrpPage>(c)) return const_cast<TrpPage*>(page);
    }
    return nullptr;
}

TrpReport* TrpComponent::Report() const {
    for (const TrpComponent* c = this; c; c = c->parent_) {
        if (const auto* report = KindCast<TrpReport>(c)) return const_cast<TrpReport*>(report);
    }
    return nullptr;
}

void TrpComponent::DefineProperties(TPropertyList& into) const {
    TPropertiesOf<TrpComponent> list(into);
    list.Text("Name", &TrpComponent::name_, &TrpComponent::SetName);
    // Left and top are stored directly; width and height go through their setters.
    list.Float("l", &TrpComponent::left_);
    list.Float("t", &TrpComponent::top_);
    list.Float("w", &TrpComponent::width_, &TrpComponent::SetWidth);
    list.Float("h", &TrpComponent::height_, &TrpComponent::SetHeight);
    list.Text("Font.Name", [](const TrpComponent& c) { return c.font_.Name(); }, kFontSetter<&TrpFont::SetName>);
    list.Integer<int>("Font.Height", [](const TrpComponent& c) { return c.font_.Height(); },
                      kFontSetter<&TrpFont::SetHeight>);
    list.Integer<TrpColor>("Font.Color", [](const TrpComponent& c) { return c.font_.Color(); },
                           kFontSetter<&TrpFont::SetColor>);
    list.Bits<std::uint8_t>("Font.Style", 0x0F, [](const TrpComponent& c) { return c.font_.Style(); },
                            kFontSetter<&TrpFont::SetStyle>);
    list.Integer<int>("Font.Charset", [](const TrpComponent& c) { return c.font_.Charset(); },
                      kFontSetter<&TrpFont::SetCharset>);
    // After the font, so that an object that follows its parent gets it back.
    list.Boolean("ParentFont", &TrpComponent::parentFont_, &TrpComponent::SetParentFont);
    list.Boolean("Visible", &TrpComponent::visible_);
    list.Integer("Tag", &TrpComponent::tag_);
}

}  // namespace lk63
