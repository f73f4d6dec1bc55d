/*
 * Tests for the prepared-pages store and its parts: the attribute text of TrpXMLItem nodes, moving
 * nodes between parents, alias numbering in TrpDictionary, and TrpPreviewPages recording,
 * rebuilding, caching and moving placed objects. StoreTest builds one source page holding a band
 * with two memos and a line. StartRun must come before any page is opened: it resets the store,
 * begins preparation, registers the source page and marks the pass start. Each test then opens
 * pages, records the band through Place, ends preparation and checks either the XML document under
 * "previewpages" or the pages rebuilt from it.
 */
#include "report/prepared_pages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "report/band.h"
#include "report/data_set.h"
#include "report/error.h"
#include "report/memo_view.h"
#include "report/page.h"
#include "report/report.h"

namespace lk63 {
namespace {

// Prop matches names without regard to case and decodes &amp; and &quot;. A missing attribute
// reads as empty.
TEST(PreparedPagesXml, AttributesReadIgnoringCaseAndWriteInPlace) {
    TrpXMLItem node("b1");
    node.SetText(" l=\"0\" t=\"12.5\" Text=\"a &amp; &quot;b&quot;\"");
    const struct {
        const char* Name;
        const char* Expected;
    } reads[] = {{"l", "0"}, {"T", "12.5"}, {"text", "a & \"b\""}, {"h", ""}, {"ext", ""}};
    for (const auto& r : reads) EXPECT_EQ(node.Prop(r.Name), r.Expected) << r.Name;

    // SetProp on an attribute that exists changes its value where it stands. A new attribute is
    // added at the end, with its value escaped.
    node.SetProp("t", "30");
    node.SetProp("h", "<18>");
    // t keeps its place between l and Text. h is appended with &lt; and &gt;, and Prop("h") on the
    // next line decodes them back.
    EXPECT_EQ(node.Text(), " l=\"0\" t=\"30\" Text=\"a &amp; &quot;b&quot;\" h=\"&lt;18&gt;\"");
    EXPECT_EQ(node.Prop("h"), "<18>");

    TrpXMLItem bare("x");
    bare.SetText("w=\"1\" ");  // no blank doubled, none missing
    // The text already ends with a blank, so h is appended without a second one.
    bare.SetProp("h", "2");
    EXPECT_EQ(bare.Text(), "w=\"1\" h=\"2\"");
    EXPECT_EQ(bare.Prop("w"), "1");
}

TEST(PreparedPagesXml, NodesMoveBetweenParentsAndAreFoundByName) {
    // FindOrCreate matches names without regard to case and returns the node that exists rather
    // than adding a second one.
    TrpXMLItem root("preparedreport");
    TrpXMLItem& pages = root.FindOrCreate("previewpages");
    EXPECT_EQ(&root.FindOrCreate("PreviewPages"), &pages);
    TrpXMLItem& held = root.Add("cutted");
    TrpXMLItem& a = pages.Add("a");
    TrpXMLItem& b = pages.Add("b");
    TrpXMLItem& c = pages.Add("c");
    // AddItem moves b out of pages, which drops pages from three items to two and makes held b's
    // parent.
    held.AddItem(b);
    EXPECT_EQ(pages.Count(), 2u);
    EXPECT_EQ(b.Parent(), &held);
    // c is already in pages at index 1. InsertItem moves it to the front, which shifts a to index
    // 1.
    pages.InsertItem(0, c);
    EXPECT_EQ(pages.IndexOf(c), 0);
    EXPECT_EQ(pages.IndexOf(a), 1);
    // Find gives the index under root: previewpages is 0 and cutted is 1. A name that is not there
    // gives -1.
    EXPECT_EQ(root.Find("CUTTED"), 1);
    EXPECT_EQ(root.Find("outline"), -1);
    EXPECT_THROW(b.AddItem(held), TrpError);  // a node cannot go below itself
}

// UniqueAlias returns the prefix plus the lowest free number. The prefix follows the object's
// class: m for a memo, l for a line and b for a band.
TEST(PreparedPagesDictionary, AliasesCountUpPerPrefix) {
    TrpDictionary d;
    TrpMemoView memo;
    TrpLineView line;
    TrpChild band;
    EXPECT_EQ(TrpDictionary::PrefixOf(memo), "m");
    EXPECT_EQ(TrpDictionary::PrefixOf(line), "l");
    EXPECT_EQ(TrpDictionary::PrefixOf(band), "b");
    for (int i = 1; i <= 25; ++i) {
        const std::string alias = d.UniqueAlias("m");
        EXPECT_EQ(alias, "m" + std::to_string(i));
        d.Add(alias, "Page0.Memo" + std::to_string(i), &memo);
    }
    EXPECT_EQ(d.UniqueAlias("b"), "b1");
    d.Add("b40", "Page0.Odd", &band);  // a far alias leaves counting from 1 alone
    d.Add("b1", "Page0.Band1", &band);
    EXPECT_EQ(d.UniqueAlias("b"), "b2");
    // Source maps an alias back to the object it was added with. An alias that was never added
    // gives nullptr.
    EXPECT_EQ(d.Source("m7"), &memo);
    EXPECT_EQ(d.Source("m99"), nullptr);
}

// Aliases added from elsewhere: the number halves from 10000 to the first
// taken one, then counts up to a free one.
TEST(PreparedPagesDictionary, AliasesAfterGapsAndForeignNames) {
    struct TCase {
        const char* Label;
        std::vector<std::string> Taken;
        const char* Prefix;
        const char* Expected;
    } const cases[] = {
        {"none", {}, "m", "m1"},
        {"a gap below the run", {"m2", "m3"}, "m", "m4"},
        {"on the halving path", {"m19", "m20"}, "m", "m21"},
        {"halving lands on 2", {"m1", "m2", "m3", "m20"}, "m", "m4"},
        {"at the start", {"m10000"}, "m", "m10001"},
        {"not as written", {"m01", "m+1", "m-1", "m1x", "M1"}, "m", "m1"},
        {"a longer prefix", {"m12", "m1"}, "m1", "m13"},
        {"no prefix", {"1", "2"}, "", "3"},
    };
    // Worked case, with the number halving 10000, 5000, and so on down to 19, 9, 4, 2. With m1,
    // m2, m3 and m20 taken, the first taken number on that path is 2, and counting up skips the
    // taken 3 to give m4. With m19 and m20 taken, 19 is hit, 20 is taken and m21 results.
    TrpMemoView memo;
    for (const TCase& c : cases) {
        TrpDictionary d;
        // Asked once before the aliases come, once after: both ways agree.
        EXPECT_EQ(d.UniqueAlias(c.Prefix), std::string(c.Prefix) + "1") << c.Label;
        for (const std::string& alias : c.Taken) d.Add(alias, "Page0." + alias, &memo);
        EXPECT_EQ(d.UniqueAlias(c.Prefix), c.Expected) << c.Label;
        // A dictionary filled before it is ever asked must give the same alias as one asked before
        // and after being filled.
        TrpDictionary fresh;
        for (const std::string& alias : c.Taken) fresh.Add(alias, "Page0." + alias, &memo);
        EXPECT_EQ(fresh.UniqueAlias(c.Prefix), c.Expected) << c.Label;
    }
}

// A report with one page: a band holding two memos and a line.
class StoreTest : public ::testing::Test {
protected:
    // store is declared after report, so report already exists when the store is built from it.
    StoreTest() : store(report) {
        page = report.Add(std::make_unique<TrpReportPage>());
        page->SetName("Page1");
        band = page->Add(std::make_unique<TrpMasterData>());
        band->SetName("MasterData1");
        // The band's designed top of 100 differs from every top Place gives, so each record
        // carries its own t.
        band->SetBounds(0, 100, 718.1107, 18.89765);
        memo1 = band->Add(std::make_unique<TrpMemoView>());
        memo1->SetName("Memo1");
        memo1->SetBounds(0, 0, 300, 18.89765);
        memo1->Memo = TWideStrings{u"[Name]"};
        // Memo1 keeps the same text and data binding in every record. Only Memo2 changes from one
        // Place to the next.
        memo1->SetDataSet(&data);
        memo1->DataField = "Param";
        memo2 = band->Add(std::make_unique<TrpMemoView>());
        memo2->SetName("Memo2");
        memo2->SetBounds(300, 0, 418.1107, 18.89765);
        line = band->Add(std::make_unique<TrpLineView>());
        line->SetName("Line1");
        line->SetBounds(0, 0, 718.1107, 0);
    }

    // Each run starts from an empty store that knows the source page. The order is the one the
    // store takes a preparation in.
    void StartRun() {
        store.ResetStore();
        store.BeginPreparation();
        store.RegisterSourcePage(*page);
        store.MarkPassStart();
    }

    // Each call records the whole band with its children, so it adds one record to the page that
    // is open at that moment.
    void Place(double top, std::u16string text) {
        band->SetTop(top);
        memo2->Memo = TWideStrings{std::move(text)};
        store.RecordObject(*band);
    }

    // Finds previewpages under root by name, then returns its i-th page node.
    const TrpXMLItem& PageNode(int i) const {
        const TrpXMLItem& root = store.Document().Root();
        return root.Items(static_cast<std::size_t>(root.Find("previewpages"))).Items(static_cast<std::size_t>(i));
    }

    TrpReport report;
    TrpUserDataSet data;
    TrpPreviewPages store;
    TrpReportPage* page;
    TrpMasterData* band;
    TrpMemoView *memo1, *memo2;
    TrpLineView* line;
};

// Records on a page take the band's alias. Their children take the aliases of the memos and the
// line, and every text holds only what differs from the source object.
TEST_F(StoreTest, RecordsAreAliasesWithTheirDifferences) {
    StartRun();
    store.OpenPreparedPage(page);
    Place(0, u"first");
    Place(18.89765, u"second");
    store.OpenPreparedPage(page);
    Place(0, u"third");
    store.EndPreparation();

    ASSERT_EQ(store.PageCount(), 2);
    const TrpXMLItem& first = PageNode(0);
    EXPECT_EQ(first.Name(), "page0");
    ASSERT_EQ(first.Count(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const TrpXMLItem& record = first.Items(i);
        EXPECT_EQ(record.Name(), "b1");
        ASSERT_EQ(record.Count(), 3u);
        EXPECT_EQ(record.Items(0).Name(), "m1");
        EXPECT_EQ(record.Items(1).Name(), "m2");
        EXPECT_EQ(record.Items(2).Name(), "l1");
        // The line matches its source exactly, so it stores no attributes at all.
        EXPECT_EQ(record.Items(2).Text(), "");  // the line is as designed
        // The memo's own text is as designed; only its data binding differs
        // from the source, which never reaches a data source.
        EXPECT_EQ(record.Items(0).Prop("Text"), "");
        EXPECT_EQ(record.Items(0).Prop("DataField"), "Param");
    }
    // l is written even though it equals the source's 0. The equal width and height are left out.
    EXPECT_EQ(first.Items(0).Text(), " l=\"0\" t=\"0\"");
    EXPECT_EQ(first.Items(1).Text(), " l=\"0\" t=\"18.89765\"");
    // The memo text is stored with each line ended by \r\n.
    EXPECT_EQ(first.Items(1).Items(1).Prop("Text"), "second\r\n");
    EXPECT_EQ(PageNode(1).Items(0).Items(1).Prop("Text"), "third\r\n");
}

// MaterializePage rebuilds a page from the registered source objects and the stored differences.
// It returns a reference the store keeps.
TEST_F(StoreTest, ARebuiltPageEqualsWhatWasPlaced) {
    StartRun();
    store.OpenPreparedPage(page);
    Place(0, u"first");
    Place(40, u"second line");
    store.EndPreparation();

    TrpReportPage& rebuilt = store.MaterializePage(0);
    EXPECT_EQ(rebuilt.Name(), "Page1");
    EXPECT_DOUBLE_EQ(rebuilt.Width(), 794);
    ASSERT_EQ(rebuilt.Objects().size(), 2u);
    const auto& second = *rebuilt.Objects()[1];
    EXPECT_EQ(second.ClassName(), "TrpMasterData");
    EXPECT_EQ(second.Name(), "MasterData1");
    EXPECT_DOUBLE_EQ(second.Top(), 40);
    EXPECT_DOUBLE_EQ(second.Height(), 18.89765);
    ASSERT_EQ(second.Objects().size(), 3u);
    const auto* memo = dynamic_cast<const TrpMemoView*>(second.Objects()[1].get());
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Name(), "Memo2");
    EXPECT_EQ(memo->Memo, TWideStrings{u"second line"});
    EXPECT_DOUBLE_EQ(memo->Left(), 300);
    const auto* bound = dynamic_cast<const TrpMemoView*>(second.Objects()[0].get());
    ASSERT_NE(bound, nullptr);
    // The rebuilt bound memo has no data set, though its source has one. Only DataField travels in
    // the text.
    EXPECT_EQ(bound->DataSet(), nullptr);
    EXPECT_EQ(second.Objects()[2]->ClassName(), "TrpLineView");
}

TEST_F(StoreTest, InvisibleAndUnmarkedObjectsAreNotRecorded) {
    StartRun();
    store.OpenPreparedPage(page);
    memo1->SetVisible(false);
    line->SetShownInPreparedPages(false);
    Place(0, u"x");
    store.EndPreparation();
    const TrpXMLItem& record = PageNode(0).Items(0);
    ASSERT_EQ(record.Count(), 1u);
    // The remaining memo keeps alias m2 even though m1 was never recorded, so aliases do not
    // follow what was recorded.
    EXPECT_EQ(record.Items(0).Name(), "m2");
}

// A page with no records is rebuilt with its source page's settings, here a margin of 10.
TEST_F(StoreTest, AnEmptyPageRebuildsAsItsSourcePage) {
    page->LeftMargin = 10;
    StartRun();
    store.OpenPreparedPage(page);
    store.EndPreparation();
    EXPECT_EQ(PageNode(0).Count(), 0u);
    TrpReportPage& rebuilt = store.MaterializePage(0);
    EXPECT_TRUE(rebuilt.Objects().empty());
    EXPECT_DOUBLE_EQ(rebuilt.LeftMargin, 10);
    EXPECT_EQ(store.PageSizeOf(0), (std::pair<int, int>{794, 1123}));
}

TEST_F(StoreTest, PageSizeOutOfRangeIsZero) {
    StartRun();
    store.OpenPreparedPage(page);
    store.EndPreparation();
    // Indexes before the first page or after the last give a size of (0, 0) rather than an error.
    // Rebuilding a page that is not there throws.
    for (const int i : {-1, 1, 100}) EXPECT_EQ(store.PageSizeOf(i), (std::pair<int, int>{0, 0})) << i;
    EXPECT_THROW(store.MaterializePage(1), TrpError);
}

TEST_F(StoreTest, TheCacheKeepsFiftyPagesMostRecentFirst) {
    StartRun();
    for (int i = 0; i < 52; ++i) {
        store.OpenPreparedPage(page);
        Place(0, std::u16string(u"page ") + static_cast<char16_t>(u'0' + i % 10));
    }
    store.EndPreparation();

    // Materializing the same page twice returns the same object, not a new build.
    TrpReportPage& first = store.MaterializePage(0);
    EXPECT_EQ(&store.MaterializePage(0), &first);
    const std::weak_ptr<TrpComponent*> firstAlive = first.LifeToken();
    // Pages 0 to 49 fill the cache to its limit of 50, and page 0 is still held.
    for (int i = 1; i <= 49; ++i) store.MaterializePage(i);
    EXPECT_FALSE(firstAlive.expired());
    EXPECT_EQ(store.CachedPageCount(), 50u);
    store.MaterializePage(50);  // the 51st page frees the least recently used
    EXPECT_TRUE(firstAlive.expired());
    EXPECT_EQ(store.CachedPageCount(), 50u);

    // Using a page makes it the most recent.
    const std::weak_ptr<TrpComponent*> second = store.MaterializePage(1).LifeToken();
    // After page 50 the cache holds pages 1 to 50. Using page 1 made page 2 the least recently
    // used, so page 2 is freed here and page 1 survives.
    store.MaterializePage(51);
    EXPECT_FALSE(second.expired());
}

TEST_F(StoreTest, HeldRecordsMoveToTheNextPageShifted) {
    StartRun();
    store.OpenPreparedPage(page);
    Place(0, u"stays");
    // mark is 1: only the first record is on the page so far.
    const int mark = store.ObjectCountOnPage();
    Place(1000, u"moves");
    Place(1018.5, u"moves too");
    // Records from index mark onward go into the held node for the next page.
    EXPECT_EQ(store.DetachObjectsFrom(mark), 1);
    store.OpenPreparedPage(page);
    // Held records shift so the first one lands at (0, 0). Its top of 1000 becomes 0, and 1018.5
    // becomes 18.5.
    store.ReattachObjectsAt(0, 0);
    EXPECT_DOUBLE_EQ(store.BandsBottom(0), 18.5 + 18.89765);
    store.EndPreparation();

    EXPECT_EQ(PageNode(0).Count(), 1u);
    const TrpXMLItem& next = PageNode(1);
    ASSERT_EQ(next.Count(), 2u);
    EXPECT_EQ(next.Items(0).Prop("t"), "0");
    EXPECT_EQ(next.Items(1).Prop("t"), "18.5");
    EXPECT_EQ(next.Items(1).Items(1).Prop("Text"), "moves too\r\n");
    // Reattaching empties the held node and removes it from the document.
    EXPECT_EQ(store.Document().Root().Find("cutted"), -1);
}

TEST_F(StoreTest, HeldRecordsWithoutPositionsShiftFromZero) {
    StartRun();
    store.OpenPreparedPage(page);
    // Without a t or l attribute, the held record is treated as sitting at 0, so reattaching at
    // (5, 7) writes exactly l=5 and t=7.
    store.RecordObject(*memo2);  // a view alone carries no position when it is unchanged
    store.DetachObjectsFrom(0);
    store.OpenPreparedPage(page);
    store.ReattachObjectsAt(5, 7);
    store.EndPreparation();
    const TrpXMLItem& moved = PageNode(1).Items(0);
    EXPECT_EQ(moved.Prop("l"), "5");
    EXPECT_EQ(moved.Prop("t"), "7");
}

// BandsBottom(x) is the lowest bottom of the bands recorded at left x on the open page, and 0 if
// there are none. HasBandOnPage asks only about the page that is open.
TEST_F(StoreTest, BandsBottomAndBandsOnThePage) {
    TrpChild other;
    other.SetName("Other");
    StartRun();
    store.OpenPreparedPage(page);
    EXPECT_DOUBLE_EQ(store.BandsBottom(0), 0);
    EXPECT_FALSE(store.HasBandOnPage(*band));
    Place(50, u"x");
    EXPECT_TRUE(store.HasBandOnPage(*band));
    EXPECT_FALSE(store.HasBandOnPage(other));
    EXPECT_DOUBLE_EQ(store.BandsBottom(0), 50 + 18.89765);
    EXPECT_DOUBLE_EQ(store.BandsBottom(200), 0);  // no band in that column
    band->SetLeft(200);
    Place(80, u"y");
    // Moving the band to left 200 starts that column. Its bottom is 80 plus the band height.
    EXPECT_DOUBLE_EQ(store.BandsBottom(200), 80 + 18.89765);
    store.OpenPreparedPage(page);
    EXPECT_FALSE(store.HasBandOnPage(*band));
    store.EndPreparation();
}

// Recording a memo whose LastParaBreak is set stores that flag. It then sets FirstParaBreak and
// clears LastParaBreak on the source, so the next part is recorded as a continuation.
TEST_F(StoreTest, APartOfASplitMemoHandsItsParagraphOn) {
    StartRun();
    store.OpenPreparedPage(page);
    memo2->LastParaBreak = true;
    Place(0, u"part one");
    EXPECT_TRUE(memo2->FirstParaBreak);
    EXPECT_FALSE(memo2->LastParaBreak);
    Place(20, u"part two");
    store.EndPreparation();
    EXPECT_EQ(PageNode(0).Items(0).Items(1).Prop("LastParaBreak"), "True");
    EXPECT_EQ(PageNode(0).Items(0).Items(1).Prop("FirstParaBreak"), "");
    EXPECT_EQ(PageNode(0).Items(1).Items(1).Prop("FirstParaBreak"), "True");
    EXPECT_EQ(PageNode(0).Items(1).Items(1).Prop("LastParaBreak"), "");
}

// Each opened page takes the next logical number. CloseLogicalRun fixes the total for the pages of
// the run, and the total is written as t on each entry under logicalpagenumbers.
TEST_F(StoreTest, LogicalPageNumbersAndUnloadablePages) {
    StartRun();
    for (int i = 0; i < 3; ++i) {
        store.OpenPreparedPage(page);
        EXPECT_EQ(store.LogicalPageNumber(), i + 1);
    }
    store.CloseLogicalRun();
    EXPECT_EQ(store.LogicalPageTotal(0), 3);
    store.EndPreparation();
    const TrpXMLItem& root = store.Document().Root();
    const TrpXMLItem& numbers = root.Items(static_cast<std::size_t>(root.Find("logicalpagenumbers")));
    ASSERT_EQ(numbers.Count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(numbers.Items(i).Prop("n"), std::to_string(i + 1));
        EXPECT_EQ(numbers.Items(i).Prop("t"), "3");
    }
    EXPECT_FALSE(PageNode(0).Unloadable);
    EXPECT_FALSE(PageNode(1).Unloadable);
    EXPECT_TRUE(PageNode(2).Unloadable);
}

// ResetStore clears the pages, the current page index, the dictionary, the source pages, the cache
// and the document root.
TEST_F(StoreTest, ResetEmptiesEverything) {
    StartRun();
    store.OpenPreparedPage(page);
    Place(0, u"x");
    store.RecordAnchor("anchor", 12.6);
    store.EndPreparation();
    store.MaterializePage(0);
    store.ResetStore();
    EXPECT_EQ(store.PageCount(), 0);
    EXPECT_EQ(store.CurrentPage(), -1);
    EXPECT_EQ(store.Dictionary().Count(), 0u);
    EXPECT_EQ(store.SourcePageCount(), 0u);
    EXPECT_EQ(store.CachedPageCount(), 0u);
    EXPECT_EQ(store.Document().Root().Count(), 0u);
}

// Asking for a file cache throws rather than being ignored, either directly or through the
// report's engine options at BeginPreparation. A refused start leaves Preparing false.
TEST_F(StoreTest, TheFileCacheIsRefusedNotIgnored) {
    EXPECT_THROW(store.UseFileCache(true), TrpError);
    EXPECT_NO_THROW(store.UseFileCache(false));
    report.EngineOptions.UseFileCache = true;
    store.ResetStore();
    EXPECT_THROW(store.BeginPreparation(), TrpError);
    EXPECT_FALSE(store.Preparing());
}

}  // namespace
}  // namespace lk63
