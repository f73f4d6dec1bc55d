/*
 * Tests the rounding and length units, the font's point-size to height conversion and its
 * defaults, and the wide-string line list. The line-list tests check how a text splits into lines
 * and joins back. They also check how a shared text is read in place, and how the first change
 * gives the list a text of its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "report/font.h"
#include "report/units.h"
#include "report/wide_strings.h"

namespace lk63 {
namespace {

// Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Anything off the half goes
// to the nearest integer, so 2.5000001 gives 3 and -0.4 gives 0.
TEST(Units, RoundingSendsHalvesToTheEvenNeighbour) {
    struct Case {
        double value;
        std::int64_t rounded;
    } const cases[] = {
        {2.5, 2},       {3.5, 4},        {-2.5, -2},         {-3.5, -4},   {0.5, 0},
        {1.5, 2},       {2212.5, 2212},  {2162.5, 2162},     {887.5, 888}, {2.4999999, 2},
        {2.5000001, 3}, {793.7013, 794}, {1122.52041, 1123}, {-0.4, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.value), c.rounded) << c.value;
}

// NaN gives 0, and values too large for the result keep only their sign.
TEST(Units, RoundingClampsWhatDoesNotFit) {
    EXPECT_EQ(RoundToInt(std::nan("")), 0);
    EXPECT_GT(RoundToInt(1e300), 0);
    EXPECT_LT(RoundToInt(-HUGE_VAL), 0);
}

TEST(Units, PrintableWidthOfA4WithTenMillimetreMargins) {
    // With rp1cm equal to ten rp01cm, rp01cm is the unit for a millimetre, so 190 mm of printable
    // width gives about 718.11.
    EXPECT_NEAR((210 - 20) * rp01cm, 718.1107, 1e-9);
    EXPECT_DOUBLE_EQ(rp1cm, 10 * rp01cm);
    EXPECT_DOUBLE_EQ(rp1in, 10 * rp01in);
}

// Size is the height's magnitude times 72/96, so -21 gives 15.75 and rounds to 16. Size 11 gives
// 14.67, which becomes height -15. Halves go away from zero: height -2 gives 1.5, which becomes
// size 2.
TEST(Font, SizeAndHeightConvertWithHalvesAwayFromZero) {
    struct Case {
        int height;
        int size;
    } const heights[] = {{-13, 10}, {-16, 12}, {-19, 14}, {-21, 16}, {-1, 1},
                         {-2, 2},   {2, -2},   {0, 0},    {-96, 72}};
    for (const Case& c : heights) {
        TrpFont f;
        f.SetHeight(c.height);
        EXPECT_EQ(f.Size(), c.size) << "height " << c.height;
        // Height returns the value that was set, not one worked back from the size. Height -2
        // gives size 2, and size 2 alone would give -3.
        EXPECT_EQ(f.Height(), c.height);
    }
    struct SizeCase {
        int size;
        int height;
    } const sizes[] = {{10, -13}, {12, -16}, {14, -19}, {16, -21}, {1, -1}, {9, -12}, {11, -15}, {-3, 4}};
    for (const SizeCase& c : sizes) {
        TrpFont f;
        f.SetSize(c.size);
        EXPECT_EQ(f.Height(), c.height) << "size " << c.size;
    }
}

TEST(Font, DefaultIsArialTenPointBlackDefaultCharset) {
    const TrpFont f;
    EXPECT_EQ(f.Name(), "Arial");
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.Color(), clBlack);
    EXPECT_EQ(f.Style(), 0);
    EXPECT_EQ(f.Charset(), DEFAULT_CHARSET);
}

// CR LF, a lone CR, a lone LF and U+2028 each end a line. A trailing break adds no empty line, and
// "\n\r" counts as two breaks.
TEST(WideStrings, SplitsAtEveryLineBreakAndJoinsWithCrLf) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
    } const cases[] = {
        {u"", {}},
        {u"one", {u"one"}},
        {u"one\r\n", {u"one"}},
        {u"\r\n", {u""}},
        {u"a\r\nb\rc\nd\u2028e", {u"a", u"b", u"c", u"d", u"e"}},
        {u"a\r\n\r\n", {u"a", u""}},
        {u"a\n\rb", {u"a", u"", u"b"}},
        {u"\r\r\n\n", {u"", u"", u""}},
    };
    for (const Case& c : cases) {
        TWideStrings w;
        w.SetText(c.text);
        EXPECT_EQ(w.Lines(), c.lines);
        TWideStrings shared;
        // A shared text must split exactly like a copied one.
        shared.SetText(std::make_shared<const std::u16string>(c.text));
        EXPECT_EQ(shared.Lines(), c.lines);
        EXPECT_EQ(shared.Text(), w.Text());
    }
    TWideStrings w{u"first", u"", u"third"};
    // Text writes CR LF after every line, the last one included, so reading it back gives the same
    // lines.
    EXPECT_EQ(w.Text(), u"first\r\n\r\nthird\r\n");
    TWideStrings back;
    back.SetText(w.Text());
    EXPECT_EQ(back, w);
}

// A note of megabytes is held by its variable and shown by its memo: the
// lines lie in the shared text, copies share it too, and adding a line gives
// the lines a text of their own and leaves the shared one as it was.
TEST(WideStrings, ASharedTextIsNeverCopiedNorChanged) {
    const auto text = std::make_shared<const std::u16string>(u"first\r\nsecond\nthird");
    TWideStrings w;
    w.SetText(text);
    ASSERT_EQ(w.Count(), 3u);
    // The second line starts 7 units in, after "first" and CR LF, and points into the shared text
    // itself.
    EXPECT_EQ(w[1].data(), text->data() + 7);
    const TWideStrings copy = w;
    EXPECT_EQ(copy[2].data(), w[2].data());

    // The added line points into the shared text, so it must be read before the list takes a text
    // of its own. The shared text and the copy's lines stay as they were.
    w.Add(w[0]);  // a line that lies in the shared text itself
    EXPECT_EQ(w.Lines(), (std::vector<std::u16string>{u"first", u"second", u"third", u"first"}));
    EXPECT_EQ(*text, u"first\r\nsecond\nthird");
    EXPECT_EQ(copy.Lines(), (std::vector<std::u16string>{u"first", u"second", u"third"}));

    TWideStrings alone;
    alone.SetText(std::make_shared<const std::u16string>(u"only\r\nhere"));
    alone.Add(u"added");  // the last holder of the shared text
    EXPECT_EQ(alone.Lines(), (std::vector<std::u16string>{u"only", u"here", u"added"}));
    alone.Clear();
    EXPECT_TRUE(alone.Empty());
}

}  // namespace
}  // namespace lk63
