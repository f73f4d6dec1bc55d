/*
 * Keeps each data set in the process-wide list from construction to destruction, tracks a record
 * number and an end flag through First, Next and Prior, and lets optional handlers observe or
 * override navigation and the end test. Field access in the base class returns fixed defaults.
 * TrpUserDataSet instead obtains values from its two value handlers on every call.
 * DefineProperties registers the stored properties, base class first.
 */
#include "report/data_set.h"

#include "report/error.h"
#include "report/global_data_set_list.h"
#include "report/messages.h"
#include "report/wide_strings.h"

namespace lk63 {

// The destructor's Remove pairs with this Add, so lookups through the list stop finding a data set
// once it is destroyed.
TrpDataSet::TrpDataSet() { TrpGlobalDataSetList::Instance().Add(this); }

TrpDataSet::~TrpDataSet() { TrpGlobalDataSetList::Instance().Remove(this); }

void TrpDataSet::SetName(std::string name) {
    // The test comes before the base call so that a UserName set earlier survives a rename; name
    // is still whole here because it is moved only afterwards.
    if (userName_.empty()) userName_ = name;
    TrpDialogComponent::SetName(std::move(name));
}

void TrpDataSet::SetUserName(std::string name) {
    // npos means nothing but spaces: "" and "   " throw, while a tab counts as content.
    if (name.find_first_not_of(' ') == std::string::npos)
        throw TrpError(std::string(RpMessage("EmptyUserName")));
    userName_ = std::move(name);
}

void TrpDataSet::First() {
    recNo_ = 0;
    eofFlag_ = false;
    if (OnFirst) OnFirst(*this);
}

void TrpDataSet::Next() {
    eofFlag_ = false;
    ++recNo_;
    // With RangeEndCount 3, RecNo goes 0, 1, 2; the next call reaches 3, is put back to 2, sets
    // the end flag and skips OnNext.
    if (RangeEnd == TrpRangeEnd::reCount && recNo_ >= RangeEndCount) {
        recNo_ = RangeEndCount - 1;
        eofFlag_ = true;
        return;
    }
    if (OnNext) OnNext(*this);
}

void TrpDataSet::Prior() {
    --recNo_;
    if (OnPrior) OnPrior(*this);
}

bool TrpDataSet::Eof() {
    // Only a reCount range ends by itself; otherwise the result is false unless OnCheckEOF sets
    // it.
    bool eof = RangeEnd == TrpRangeEnd::reCount && (recNo_ >= RangeEndCount || eofFlag_);
    if (OnCheckEOF) OnCheckEOF(*this, eof);
    return eof;
}

int TrpDataSet::RecordCount() const {
    // A count is given only for a range from the first record to a count; any other range gives 0.
    return RangeBegin == TrpRangeBegin::rbFirst && RangeEnd == TrpRangeEnd::reCount ? RangeEndCount : 0;
}

// Base defaults: an empty value and empty text, every field numeric and not a blob, 10 for the
// display width.
TVariant TrpDataSet::Value(const std::string&) { return {}; }
std::u16string TrpDataSet::DisplayText(const std::string&) { return {}; }
TrpFieldType TrpDataSet::FieldType(const std::string&) const { return TrpFieldType::fftNumeric; }
bool TrpDataSet::IsBlobField(const std::string&) const { return false; }
int TrpDataSet::DisplayWidth(const std::string&) const { return 10; }

void TrpDataSet::DefineProperties(TPropertyList& into) const {
    TrpDialogComponent::DefineProperties(into);
    TPropertiesOf<TrpDataSet> list(into);
    list.Text(
        "UserName", &TrpDataSet::userName_,
        [](TrpDataSet& d, std::string v) {
            // An unchanged or blank value is skipped rather than passed to SetUserName, which
            // would throw on a blank one.
            if (v != d.userName_ && v.find_first_not_of(' ') != std::string::npos) d.SetUserName(std::move(v));
        },
        // The unchanged value passes, so that a data set whose Name and
        // UserName are both empty reads back from its own text.
        [](const TrpDataSet& d, std::string_view v) {
            return v == d.userName_ || v.find_first_not_of(' ') != std::string_view::npos;
        });
    list.Boolean("Enabled", &TrpDataSet::Enabled);
    list.Enum("RangeBegin", kRangeBeginNames, &TrpDataSet::RangeBegin);
    list.Enum("RangeEnd", kRangeEndNames, &TrpDataSet::RangeEnd);
    list.Integer("RangeEndCount", &TrpDataSet::RangeEndCount);
}

TVariant TrpUserDataSet::Value(const std::string& field) {
    TVariant value;
    // When both handlers are set, OnNewGetValue receives what OnGetValue left, and its result is
    // returned.
    if (OnGetValue) OnGetValue(field, value);
    if (OnNewGetValue) OnNewGetValue(*this, field, value);
    return value;
}

std::u16string TrpUserDataSet::DisplayText(const std::string& field) {
    std::u16string text;
    // Each handler gets a fresh value; when both are set, the text comes from OnNewGetValue.
    if (OnGetValue) {
        TVariant value;
        OnGetValue(field, value);
        text = value.ToText();
    }
    if (OnNewGetValue) {
        TVariant value;
        OnNewGetValue(*this, field, value);
        text = value.ToText();
    }
    return text;
}

void TrpUserDataSet::DefineProperties(TPropertyList& into) const {
    TrpDataSet::DefineProperties(into);
    TPropertiesOf<TrpUserDataSet> list(into);
    list.Text(
        "Fields", [](const TrpUserDataSet& d) { return JoinLines(d.Fields); },
        [](TrpUserDataSet& d, std::string v) { d.Fields = SplitLines(v); });
}

}  // namespace lk63
