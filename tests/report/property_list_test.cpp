// The typed forms of the properties (Same, Copy) stand for the text forms:
// the prepared pages store compares and copies objects with them, and its
// texts and rebuilt pages must be what the texts alone would give.

#include "report/property_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "report/band.h"
#include "report/data_set.h"
#include "report/error.h"
#include "report/memo_view.h"
#include "report/page.h"
#include "report/serializer.h"

namespace lk63 {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Objects of one class: ordinary ones and ones holding what the text cannot
// carry or carries only in part.
struct TVariants {
    std::string Label;
    std::vector<std::function<void(TrpComponent&)>> Make;
};

template <typename T>
std::function<void(TrpComponent&)> As(std::function<void(T&)> f) {
    return [f](TrpComponent& c) { f(static_cast<T&>(c)); };
}

std::vector<TVariants> Variants() {
    return {
        {"TrpMemoView",
         {
             As<TrpMemoView>([](TrpMemoView&) {}),
             As<TrpMemoView>([](TrpMemoView& m) {
                 m.SetBounds(0.5, 26.45671, 718.1107, 0.30000000000000004);
                 m.Memo = TWideStrings{u"[Наименование организации]", u"", u"second & <line>"};
                 m.HAlign = TrpHAlign::haBlock;
                 m.Visibility = 4;
                 m.SetName("Memo13");
             }),
             // Not finite, signed zero, outside the name tables and the bit masks.
             As<TrpMemoView>([](TrpMemoView& m) {
                 m.SetBounds(kNaN, -0.0, kInf, -kInf);
                 m.GapX = -kNaN;
                 m.HAlign = static_cast<TrpHAlign>(7);
                 m.VAlign = static_cast<TrpVAlign>(200);
                 m.Visibility = 0xF1;
                 m.Memo.SetText(std::u16string(u"lone \xD800 lead"));
             }),
             // The same texts as the one before, from other values.
             As<TrpMemoView>([](TrpMemoView& m) {
                 m.SetBounds(std::copysign(kNaN, -1.0), 0.0, kInf, -kInf);
                 m.GapX = kNaN;
                 m.HAlign = static_cast<TrpHAlign>(9);
                 m.VAlign = static_cast<TrpVAlign>(3);
                 m.Visibility = 0xF1;
                 m.Memo.SetText(std::u16string(u"lone \xDC00 lead"));
             }),
         }},
        {"TrpMasterData",
         {
             As<TrpMasterData>([](TrpMasterData&) {}),
             As<TrpMasterData>([](TrpMasterData& b) {
                 b.SetBounds(0, 340.1577, 718.1107, 18.89765);
                 b.SetRowCount(18);
                 b.Filter = "a < b";
             }),
             As<TrpMasterData>([](TrpMasterData& b) {
                 b.ColumnWidth = kNaN;
                 b.Fill.Style = static_cast<TrpBrushStyle>(12);
             }),
         }},
        {"TrpReportPage",
         {
             As<TrpReportPage>([](TrpReportPage&) {}),
             As<TrpReportPage>([](TrpReportPage& p) {
                 p.SetOrientation(TrpPrinterOrientation::poLandscape);
                 p.LeftMargin = 15.5;
             }),
             As<TrpReportPage>([](TrpReportPage& p) { p.SetPaperWidth(kInf); }),
         }},
        {"TrpUserDataSet",
         {
             As<TrpUserDataSet>([](TrpUserDataSet&) {}),
             // Its UserName refuses a text of blanks, or an empty one, that is not its own.
             As<TrpUserDataSet>([](TrpUserDataSet& d) {
                 d.SetName("rpUserDataSet3");
                 d.Fields = {"one", "two"};
             }),
         }},
    };
}

std::vector<std::unique_ptr<TrpComponent>> Objects(const TVariants& v) {
    std::vector<std::unique_ptr<TrpComponent>> objects;
    for (const auto& make : v.Make) {
        objects.push_back(CreateComponent(v.Label));
        make(*objects.back());
    }
    return objects;
}

TEST(TypedProperties, SameIsTheEqualityOfTheTexts) {
    for (const TVariants& v : Variants()) {
        const auto objects = Objects(v);
        const auto& items = objects.front()->Properties().Items();
        for (const auto& a : objects) {
            for (const auto& b : objects) {
                for (const TProperty& p : items) {
                    if (p.IsReference()) continue;
                    ASSERT_TRUE(p.Same) << v.Label << " " << p.Name;
                    EXPECT_EQ(p.Same(*a, *b), p.Get(*a) == p.Get(*b))
                        << v.Label << " " << p.Name << ": " << p.Get(*a) << " / " << p.Get(*b);
                    if (p.FieldType != TProperty::TFieldType::None) {
                        EXPECT_EQ(SameField(p, *a, *b), p.Get(*a) == p.Get(*b))
                            << v.Label << " " << p.Name << " (field): " << p.Get(*a) << " / " << p.Get(*b);
                    }
                }
            }
        }
    }
}

TEST(TypedProperties, CopyDoesWhatSettingTheTextDoesOrNothing) {
    for (const TVariants& v : Variants()) {
        const auto objects = Objects(v);
        const auto& items = objects.front()->Properties().Items();
        for (const auto& source : objects) {
            for (const auto& targetMaker : v.Make) {
                for (const TProperty& p : items) {
                    if (p.IsReference()) continue;
                    ASSERT_TRUE(p.Copy) << v.Label << " " << p.Name;
                    // The typed form through its function, and through the field where there is one.
                    for (const bool field : {false, true}) {
                        auto typed = CreateComponent(v.Label);
                        auto text = CreateComponent(v.Label);
                        targetMaker(*typed);
                        targetMaker(*text);
                        const std::string before = FullPropertyText(*typed);
                        const int copied = field ? CopyField(p, *typed, *source) : (p.Copy(*typed, *source) ? 1 : 0);
                        if (copied < 0) continue;  // not a plain field: the function is all there is
                        const std::string label = v.Label + " " + std::string(p.Name) + (field ? " (field)" : "");
                        if (copied == 1) {
                            const std::string value = p.Get(*source);
                            ASSERT_TRUE(p.Check(*text, value)) << label << " copied " << value;
                            p.Set(*text, value);
                            EXPECT_EQ(FullPropertyText(*typed), FullPropertyText(*text)) << label;
                        } else {
                            EXPECT_EQ(FullPropertyText(*typed), before) << label;
                        }
                    }
                }
            }
        }
    }
}

// Plain fields are compared and copied without a call; a field read or
// written through a setter is not copied that way.
TEST(TypedProperties, PlainFieldsAreKnownByTheirPlace) {
    const TrpMemoView memo;
    const TPropertyList& list = memo.Properties();
    struct TCase {
        const char* Name;
        TProperty::TFieldType Type;
        bool PlainCopy;
    } const cases[] = {
        {"l", TProperty::TFieldType::Double, true},
        {"w", TProperty::TFieldType::Double, false},  // SetWidth
        {"GapX", TProperty::TFieldType::Double, true},
        {"WordWrap", TProperty::TFieldType::Bool, true},
        {"HAlign", TProperty::TFieldType::Enum, true},
        {"Visibility", TProperty::TFieldType::UInt8, true},
        {"Frame.TopLine.Width", TProperty::TFieldType::Double, true},
        {"Fill.BackColor", TProperty::TFieldType::Int32, true},
        {"DataField", TProperty::TFieldType::String, true},
        {"Font.Height", TProperty::TFieldType::None, false},  // read through the font
        {"Text", TProperty::TFieldType::None, false},
        {"DataSetName", TProperty::TFieldType::None, false},  // read through the link
    };
    for (const TCase& c : cases) {
        const TProperty* p = list.Find(c.Name);
        ASSERT_NE(p, nullptr) << c.Name;
        EXPECT_EQ(p->FieldType, c.Type) << c.Name;
        if (c.Type != TProperty::TFieldType::None) {
            EXPECT_EQ(p->PlainCopy, c.PlainCopy) << c.Name;
        }
    }
}

// The store rebuilds a placed object from its source object and its
// difference text; that must be the object the full text gives, or the
// same error.
TEST(TypedProperties, BuildingFromASourceObjectIsBuildingFromItsText) {
    const std::string differences[] = {"", " t=\"100.25\" h=\"33\"", " Name=\"Other\" l=\"1e-05\""};
    for (const TVariants& v : Variants()) {
        for (const auto& source : Objects(v)) {
            for (const std::string& diff : differences) {
                std::string expected, got;
                try {
                    expected = FullPropertyText(*BuildComponent(FullPropertyText(*source) + diff));
                } catch (const TrpError& e) {
                    expected = std::string("error: ") + e.what();
                }
                try {
                    got = FullPropertyText(*BuildComponent(*source, StoredProperties(*source), diff));
                } catch (const TrpError& e) {
                    got = std::string("error: ") + e.what();
                }
                EXPECT_EQ(got, expected) << v.Label << diff;
            }
        }
    }
}

TEST(TypedProperties, ADifferenceTextAgainstKeptTextsIsTheOneAgainstTheObject) {
    for (const TVariants& v : Variants()) {
        const auto objects = Objects(v);
        for (const auto& source : objects) {
            const TrpStoredProperties kept = StoredProperties(*source);
            for (const auto& placed : objects)
                EXPECT_EQ(DifferenceText(*placed, *source, kept), DifferenceText(*placed, *source)) << v.Label;
        }
    }
}

// A data set's name is read through the link: renaming the data set changes
// the text without changing the object, and what was kept is the name as it was.
TEST(TypedProperties, ALinkedNameIsKeptAsItWasWhenTaken) {
    TrpUserDataSet data;
    data.SetName("rpUserDataSet1");
    TrpMasterData source;
    source.SetDataSet(&data);
    const TrpStoredProperties kept = StoredProperties(source);
    const std::string textThen = FullPropertyText(source);
    data.SetUserName("Renamed");
    ASSERT_NE(FullPropertyText(source), textThen);

    EXPECT_EQ(FullPropertyText(*BuildComponent(source, kept, " Tag=\"4\"")),
              FullPropertyText(*BuildComponent(textThen + " Tag=\"4\"")));

    TrpMasterData placed;
    ApplyProperties(placed, " DataSetName=\"rpUserDataSet1\"");
    const std::string diff = DifferenceText(placed, source, kept);
    EXPECT_EQ(diff.find("DataSetName"), std::string::npos) << diff;
    EXPECT_NE(DifferenceText(placed, source).find(" DataSetName=\"rpUserDataSet1\""), std::string::npos);
}

}  // namespace
}  // namespace lk63
