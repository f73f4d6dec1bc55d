/*
 * Runs one PDF export. ExportTo opens the output, either the caller's stream or a file replaced
 * only on commit, and starts packing each attachment; it then walks the pages, writing each page's
 * views into a content string that is deflated in pieces as it grows. A compressed page is held
 * back, and its content stream and page dictionary are written when the next page closes or the
 * document does, so the deflating overlaps the next page's work; two packers take turns for this.
 * Fonts are packed in the background after the last page's objects, and CloseDocument waits for
 * them, then writes fonts, the page tree (object 1, reserved at open), the information dictionary,
 * attachments, catalog, cross-reference table and trailer, and commits the file. A failure or a
 * cancel goes through AbortDocument, which waits for all background work before the run state that
 * work reads is dropped.
 */
#include "pdf/pdf_export.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "pdf/export_pages.h"
#include "pdf/export_progress.h"
#include "pdf/format_number.h"
#include "pdf/line_writer.h"
#include "pdf/memo_writer.h"
#include "pdf/pdf_output.h"
#include "pdf/text_string.h"
#include "platform/io/atomic_file_writer.h"
#include "platform/io/deflate.h"
#include "platform/io/deflate_pieces.h"
#include "platform/background_work.h"
#include "platform/signal_deferral.h"
#include "platform/io/guid.h"
#include "platform/io/md5.h"
#include "platform/unicode.h"
#include "report/band.h"
#include "report/memo_layout.h"
#include "report/memo_view.h"
#include "report/page.h"
#include "report/prepared_pages.h"
#include "report/report.h"
#include "report/units.h"
#include "report/user_interface.h"

namespace lk63 {
namespace {

// A page's content goes to its packer in pieces of about this size.
constexpr std::size_t kContentPiece = 4096;

// The sink of a file run: every write checked, the target replaced only on Commit.
class TrpFileSink : public TrpPDFSink {
public:
    explicit TrpFileSink(std::string path) : writer_(std::move(path)) {}
    void Write(std::string_view bytes) override { writer_.Write(bytes); }
    platform::TAtomicFileWriter& Writer() { return writer_; }

private:
    platform::TAtomicFileWriter writer_;
};

// Cross-reference entries need offsets of ten digits, zero-padded on the left: 1234 becomes
// "0000001234". 24 chars hold any 64-bit value (at most 20 digits), and an offset longer than ten
// digits is kept whole.
std::string TenDigits(std::uint64_t offset) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, offset).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    return std::string(length < 10 ? 10 - length : 0, '0') + std::string(digits, length);
}

// Only the last two decimal digits are kept, zero-padded: 7 gives "07" and 123 gives "23".
std::string TwoDigits(int value) {
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// Every occurrence of `tag`, found ignoring letter case, replaced by `value`.
// Tags start with "[", so only the text from a bracket on is compared.
bool ReplaceTag(std::u16string& text, std::u16string_view tag, std::u16string_view value) {
    bool replaced = false;
    // The loop stops once fewer characters remain than the tag has. After a replacement the search
    // goes on past the inserted value, so a "[" inside the value is never matched again. Example:
    // "Page [totalpages#]" with value "5" becomes "Page 5".
    for (std::size_t at = text.find(u'['); at != std::u16string::npos && at + tag.size() <= text.size();
         at = text.find(u'[', at)) {
        if (platform::EqualsIgnoreCase(std::u16string_view(text).substr(at, tag.size()), tag)) {
            text.replace(at, tag.size(), value);
            at += value.size();
            replaced = true;
        } else {
            ++at;
        }
    }
    return replaced;
}

// The pages of the report's store.
class TrpPreviewPagesSource : public TrpExportPages {
public:
    // Holds a reference only, so the store must outlive it; ExportTo(report) keeps it on its own
    // stack for the run.
    explicit TrpPreviewPagesSource(TrpPreviewPages& pages) : pages_(pages) {}
    int PageCount() override { return pages_.PageCount(); }
    TrpReportPage& MaterializePage(int index) override { return pages_.MaterializePage(index); }

private:
    TrpPreviewPages& pages_;
};

// As the user interface words it (the window in Russian).
std::string ErrorTextOf(const TrpReport& report, const std::exception& error) {
    // Without a user interface the exception's own what() text is used.
    return report.UserInterface ? report.UserInterface->ErrorText(error) : std::string(error.what());
}

// Into the report's error list, then shown as the report shows its errors.
void ReportExportError(TrpReport& report, const std::string& message) {
    report.Errors().Add(message);
    report.ShowErrors();
}

}  // namespace

struct TrpPDFExport::TRunFile {
    explicit TRunFile(std::string path) : Sink(std::move(path)) {}
    TrpFileSink Sink;
};

TrpPDFExport::TrpPDFExport() = default;
// An unfinished run is dropped here, so a destroyed export leaves no new file and no background
// work still reading its state.
TrpPDFExport::~TrpPDFExport() { AbortDocument(); }

bool TrpPDFExport::ExportTo(TrpReport& report) {
    TrpPreviewPagesSource pages(report.PreviewPages());
    return ExportTo(report, pages);
}

bool TrpPDFExport::ExportTo(TrpReport& report, TrpExportPages& pages) {
    // Both flags are cleared before OnBeginExport, so a cancel from an earlier run does not end
    // this one at once.
    cancelled_ = false;
    report.Terminated = false;
    if (OnBeginExport) OnBeginExport();

    try {
        // A false return (no file name and no stream) ends the run without an error report; only a
        // thrown error is reported.
        if (!OpenDocument()) return false;
    } catch (const std::exception& e) {
        ClearRunState();
        ReportExportError(report, ErrorTextOf(report, e));
        return false;
    }

    // Attachments are packed while the pages are written: a large one on a
    // thread of its own, so that the pages' work does not wait behind it.
    for (const TrpAttachment& attachment : Attachments) {
        // A slot is added for every attachment, skipped ones included, so slot i belongs to
        // Attachments[i], as CloseDocument expects. A skipped slot keeps an invalid future.
        std::future<TrpPackedAttachment>& packed = packedAttachments_.emplace_back();
        // One packed before the run is written from where it is.
        if (attachment.Packed.valid()) continue;
        if (Compressed && attachment.Data.size() >= kPackAheadSize) {
            // Both lambdas hold the attachment by reference: Attachments must not change until the
            // run ends, and DropPendingWork waits for these futures before they are dropped.
            packed = platform::AsyncHoldingSignalsBack([&attachment] { return PackAttachment(attachment, true); });
        } else {
            // Files below kPackAheadSize, and all files of an uncompressed run, go to the shared
            // background queue; the run's Compressed setting is copied in when the task is made.
            packed = platform::TBackgroundWork::Process().Submit(
                [&attachment, compressed = Compressed] { return PackAttachment(attachment, compressed); });
        }
    }

    // Progress is shown only when the export and the report both allow it and a Progress object is
    // set.
    TrpExportProgress* progress = (ShowProgress && report.ShowProgress) ? Progress : nullptr;
    std::optional<std::string> error;
    try {
        const int pageCount = pages.PageCount();
        if (progress) progress->Start(pageCount);
        for (int i = 0; i < pageCount; ++i) {
            WritePage(report, pages, i, pageCount, progress);
            // Handling messages after each page is what lets a cancel set report.Terminated
            // between pages.
            if (report.UserInterface) report.UserInterface->ProcessMessages();
        }
        // "Отмена" pressed while the messages after the last page were handled.
        if (report.Terminated) throw EExportTerminated();
    } catch (const EExportTerminated&) {
        // A cancel is no error: the run is aborted below, nothing is reported, and ExportTo still
        // returns true.
        cancelled_ = true;
    } catch (const std::exception& e) {
        error = ErrorTextOf(report, e);
    }
    if (progress) progress->Stop();

    if (cancelled_ || error) {
        // Nothing of a cancelled or failed run is kept.
        AbortDocument();
    } else {
        try {
            // If closing throws, the half-written file is aborted as well and the error is
            // reported like any other.
            CloseDocument();
        } catch (const std::exception& e) {
            AbortDocument();
            error = ErrorTextOf(report, e);
        }
    }
    if (error) {
        ReportExportError(report, *error);
        return false;
    }
    return true;
}

void TrpPDFExport::WritePage(TrpReport& report, TrpExportPages& pages, int index, int pageCount,
                             TrpExportProgress* progress) {
    TrpReportPage& page = pages.MaterializePage(index);
    if (progress) progress->Page(index + 1);
    // The page must be materialized before OpenPage reads its paper size, margins and color.
    OpenPage(page);
    // Absolute positions of views are measured from the paper's corner.
    const double leftMargin = (page.MirrorMargins && index % 2 == 1) ? page.RightMargin : page.LeftMargin;
    page.SetLeft(leftMargin * rp01cm);
    page.SetTop(page.TopMargin * rp01cm);
    try {
        // The page background view is not written while Background is off.
        for (const auto& object : page.Objects()) {
            // Only one level of children is visited: a child's own children are not written.
            WriteObjectRule(report, *object, pageCount);
            for (const auto& child : object->Objects()) WriteObjectRule(report, *child, pageCount);
        }
    } catch (...) {
        // The page is ended at once rather than left pending, and the error then goes on to
        // ExportTo, which aborts the run.
        ClosePage();
        throw;
    }
    // After the last page's objects no glyph is added: the fonts are packed
    // from here on, while its content is deflated. Its objects too are
    // written when the document closes.
    if (index + 1 == pageCount) PackFonts();
    EndPage(true);
}

void TrpPDFExport::WriteObjectRule(TrpReport& report, TrpComponent& object, int pageCount) {
    // With DataOnly, only objects whose parent is a data band are written.
    if (DataOnly && !KindCast<TrpDataBand>(object.Parent())) return;
    auto* view = KindCast<TrpView>(&object);
    // A view without the export bit is skipped before its text is touched.
    if (view && !(view->Visibility & static_cast<std::uint8_t>(TrpVisibilityType::vsExport))) return;
    if (auto* memo = KindCast<TrpCustomMemoView>(&object); memo && memo->AllowExpressions) {
        if (ReplacePageTags) ReplacePageTagsOf(report, *memo, pageCount);
        if (memo->AutoWidth) memo->SetWidth(CalcWidth(*memo));
    }
    if (view) WriteObject(*view);
    // Checked after every object, so a cancel takes effect between objects and not only between
    // pages.
    if (report.Terminated) throw EExportTerminated();
}

void TrpPDFExport::ReplacePageTagsOf(TrpReport& report, TrpCustomMemoView& memo, int pageCount) {
    // The page count is formatted once per memo: a pageCount of 12 gives u"12".
    const std::u16string total = platform::Utf8ToUtf16(std::to_string(pageCount));
    const std::u16string copyName = report.Variables().Get("CopyName1").ToText();
    TWideStrings text;
    bool changed = false;
    for (std::size_t i = 0; i < memo.Memo.Count(); ++i) {
        std::u16string line(memo.Memo[i]);
        changed |= ReplaceTag(line, u"[TOTALPAGES#]", total);
        changed |= ReplaceTag(line, u"[COPYNAME#]", copyName);
        text.Add(std::move(line));
    }
    // The memo's lines are replaced only when some tag was found, so a memo without tags keeps its
    // lines as they were.
    if (changed) memo.Memo = std::move(text);
}

bool TrpPDFExport::OpenDocument() {
    std::string path = FileName;
    // Without a stream, an empty file name opens nothing.
    if (!Stream && path.empty()) return false;
    // DefaultPath is put in front only of a name with no '/': "out.pdf" with DefaultPath "/tmp"
    // becomes "/tmp/out.pdf".
    if (!Stream && !DefaultPath.empty() && path.find('/') == std::string::npos) path = DefaultPath + "/" + path;

    // Any earlier run is dropped first. The file is made into a local, so if creating it throws,
    // file_ stays empty.
    AbortDocument();
    std::unique_ptr<TRunFile> file;
    if (!Stream) file = std::make_unique<TRunFile>(path);  // throws when it cannot be created
    ClearRunState();
    file_ = std::move(file);
    fonts_.SetEmbedded(EmbeddedFonts);
    // The output writes to the caller's Stream when one is set, otherwise to the file's sink.
    out_ = std::make_unique<TrpPDFOutput>(Stream ? *Stream : file_->Sink);
    documentId_ = platform::Md5Hex(platform::NewGuidText());
    out_->WriteLine("%PDF-1.5");
    // Each page dictionary refers to object 1 as its parent, and CloseDocument writes it last
    // through SetObjectOffset(1).
    out_->NewObjectNumber();  // 1: the page tree, written last
    return true;
}

void TrpPDFExport::OpenPage(const TrpReportPage& page) {
    // The unrounded paper size: A4 is 595.28 x 841.89 points.
    page_.Width = page.PaperWidth() * rp01cm * 0.75;
    page_.Height = page.PaperHeight() * rp01cm * 0.75;
    page_.LeftOffset = page.LeftMargin * 0.05;
    page_.TopOffset = page.TopMargin * 0.05;
    content_.clear();
    // A page color is painted first, so it lies beneath every view: "rg" sets the fill color and
    // "re" with "f" fills a rectangle the size of the page.
    if (page.Color != clNone) {
        content_ += colors_(page.Color);
        content_ += " rg\r\n0.00 0.00 ";
        AppendNumber(content_, page_.Width);
        content_ += ' ';
        AppendNumber(content_, page_.Height);
        content_ += " re\r\nf\r\n";
    }
    // Each page starts with nothing handed over. The packer in the open slot is made once and then
    // restarted for each page that uses that slot.
    handedOver_ = 0;
    packing_ = Compressed;
    if (packing_) {
        std::unique_ptr<platform::TDeflatePieces>& packer = packers_[packer_];
        if (!packer) packer = std::make_unique<platform::TDeflatePieces>(1);
        else packer->Restart();
    }
}

void TrpPDFExport::PackAhead() {
    // Content is handed over only once at least kContentPiece new bytes have built up: with 5000
    // bytes and none handed over, all 5000 go, and at 7000 the 2000 new bytes wait.
    if (!packing_ || content_.size() - handedOver_ < kContentPiece) return;
    packers_[packer_]->Add(std::string_view(content_).substr(handedOver_));
    handedOver_ = content_.size();
}

void TrpPDFExport::WriteObject(const TrpComponent& object) {
    const auto* view = KindCast<TrpView>(&object);
    if (!view) return;  // bands produce nothing
    // Views without the print bit are left out unless ExportNotPrintable is set.
    if (!(view->Visibility & static_cast<std::uint8_t>(TrpVisibilityType::vsPrint)) && !ExportNotPrintable) return;
    if (const auto* memo = KindCast<TrpCustomMemoView>(view)) {
        // A memo showing tags or with a hatched fill is written as plain
        // text with its background: nothing of it is lost.
        WriteMemoView(content_, *memo, page_, colors_, fonts_);
    } else if (const auto* line = KindCast<TrpCustomLineView>(view)) {
        WriteLineView(content_, *line, page_, colors_);
    }
    // Called for every view, including kinds that write nothing, since it checks for itself how
    // much is new.
    PackAhead();
}

void TrpPDFExport::ClosePage() { EndPage(false); }

void TrpPDFExport::EndPage(bool later) {
    // Any earlier pending page is written first, so pages appear in order and at most one page is
    // pending at a time.
    WritePendingPage();
    const bool packing = std::exchange(packing_, false);
    // Uncompressed runs, pages closed on error, and pages whose packing never started are written
    // at once; WritePageObjects then deflates them itself.
    if (!(Compressed && later && packing)) {
        WritePageObjects(content_, nullptr, fonts_.Count(), page_.Width, page_.Height);
        content_.clear();
        return;
    }
    platform::TDeflatePieces& packer = *packers_[packer_];
    packer.Add(std::string_view(content_).substr(handedOver_));
    // The next page takes the other packer, since this one may still be deflating while Finish's
    // future is open.
    packer_ ^= 1;
    TrpPendingPage& page = pendingPage_.emplace();
    page.Packed = packer.Finish();
    // The raw content is kept because its size goes into /Length1 when the page is written.
    page.Content = std::move(content_);
    content_.clear();
    page.FontCount = fonts_.Count();
    page.Width = page_.Width;
    page.Height = page_.Height;
}

void TrpPDFExport::WritePendingPage() {
    if (!pendingPage_) return;
    std::string packed;
    try {
        // If the deflate failed, the pending page is dropped before the error goes on, so it is
        // not awaited again.
        packed = platform::TBackgroundWork::Process().Await(pendingPage_->Packed);
    } catch (...) {
        pendingPage_.reset();
        throw;
    }
    // The page is taken out before it is written, so an error while writing does not leave it
    // pending.
    const TrpPendingPage page = std::move(*pendingPage_);
    pendingPage_.reset();
    WritePageObjects(page.Content, &packed, page.FontCount, page.Width, page.Height);
}

// The content stream, object numbers for the fonts that were registered by
// then, and the page dictionary listing those fonts.
void TrpPDFExport::WritePageObjects(const std::string& content, const std::string* packed, std::size_t fontCount,
                                    double width, double height) {
    TrpPDFOutput& out = *out_;
    const int contents = out.NewObjectNumber();
    out.WriteLine(ObjectHeader(contents));
    out.Write("<< ");
    if (Compressed) {
        // With no packed data, the content is deflated here on this thread. /Length is the size of
        // the stream data; /Length1 is the size of the content before deflating.
        const std::string deflated = packed ? std::string() : platform::Deflate(content, 1);
        const std::string& data = packed ? *packed : deflated;
        out.WriteLine("/Filter /FlateDecode /Length " + std::to_string(data.size()) + " /Length1 " +
                      std::to_string(content.size()) + " >>");
        out.WriteLine("stream");
        out.Write(data);
        out.WriteLine("");
    } else {
        out.WriteLine("/Length " + std::to_string(content.size()) + " >>");
        out.WriteLine("stream");
        out.Write(content);
    }
    out.WriteLine("endstream");
    out.WriteLine("endobj");

    // Fonts registered by then get their object numbers after the content stream; their objects
    // are written by CloseDocument. A font registered later gets its number with a later page.
    for (std::size_t i = 0; i < fontCount; ++i)
        if (!fonts_[i].HasObjectNumber()) fonts_[i].SetObjectNumber(out.NewObjectNumber());

    const int pageObject = out.NewObjectNumber();
    pageRefs_.push_back(pageObject);
    out.WriteLine(ObjectHeader(pageObject));
    out.WriteLine("<<");
    out.WriteLine("/Type /Page");
    out.WriteLine("/Parent 1 0 R");
    out.WriteLine("/MediaBox [0 0 " + FormatNumber(width) + " " + FormatNumber(height) + " ]");
    out.WriteLine("/Resources <<");
    std::string fonts = "/Font << ";
    // The resources list every font registered by then, not only those this page uses.
    for (std::size_t i = 0; i < fontCount; ++i)
        fonts += fonts_[i].ResourceName() + " " + ObjectReference(fonts_[i].ObjectNumber()) + " ";
    fonts += ">>";
    out.WriteLine(fonts);
    out.WriteLine("/ProcSet [/PDF /Text /ImageC ]");
    out.WriteLine(">>");
    out.WriteLine("/Contents " + ObjectReference(contents));
    out.WriteLine(">>");
    out.WriteLine("endobj");
}

void TrpPDFExport::CloseDocument() {
    // Subsetting and deflating the fonts is most of what is left: it runs
    // beside the writing, font by font in the order they are written
    // (started by the last page, or here when the pages were written one by one).
    platform::TBackgroundWork& work = platform::TBackgroundWork::Process();
    // Packing is started here when the last page did not start it, or when fonts were registered
    // after it did.
    if (packedFonts_.size() != fonts_.Count()) PackFonts();
    WritePendingPage();
    TrpPDFOutput& out = *out_;
    for (std::size_t i = 0; i < fonts_.Count(); ++i) {
        const TrpPDFFont& font = fonts_[i];
        // One without an object number is refused before its streams are looked at.
        if (font.HasObjectNumber()) {
            // The program and the ToUnicode map are awaited separately and written together.
            TrpPackedFont packed = work.Await(packedFonts_[i]);
            packed.ToUnicode = work.Await(packedMaps_[i]);
            font.WriteObjects(out, Compressed, packed);
        } else {
            font.WriteObjects(out, Compressed);
        }
    }

    // The page tree is written last so that its /Kids can list every page; it keeps the number
    // reserved at open.
    out.SetObjectOffset(1);
    out.WriteLine(ObjectHeader(1));
    out.WriteLine("<<");
    out.WriteLine("/Type /Pages");
    std::string kids = "/Kids [";
    for (const int ref : pageRefs_) kids += ObjectReference(ref) + " ";
    kids += "]";
    out.WriteLine(kids);
    out.WriteLine("/Count " + std::to_string(pageRefs_.size()));
    out.WriteLine(">>");
    out.WriteLine("endobj");

    const int info = out.NewObjectNumber();
    // One timestamp serves both dates, so they are equal.
    const std::string date = InformationDate();
    out.WriteLine(ObjectHeader(info));
    out.WriteLine("<<");
    out.WriteLine("/Title " + HexTextString(Title));
    out.WriteLine("/Author " + HexTextString(Author));
    out.WriteLine("/Subject " + HexTextString(Subject));
    out.WriteLine("/Keywords " + HexTextString(Keywords));
    out.WriteLine("/Creator " + HexTextString(Creator));
    out.WriteLine("/Producer " + HexTextString(Producer));
    out.WriteLine("/CreationDate (" + date + ")");
    out.WriteLine("/ModDate (" + date + ")");
    out.WriteLine(">>");
    out.WriteLine("endobj");

    std::vector<int> attachmentEntries;
    for (std::size_t i = 0; i < Attachments.size(); ++i) {
        // A file packed ahead, as this run writes it, is written from where it is.
        const TrpAttachment& attachment = Attachments[i];
        // A file packed before the run is reused only if its compression matches this run's;
        // otherwise PackAttachment gives data in this run's form.
        if (attachment.Packed.valid() && attachment.Packed.get().Compressed == Compressed) {
            attachmentEntries.push_back(WriteAttachment(out, attachment, Compressed, attachment.Packed.get()));
            continue;
        }
        std::future<TrpPackedAttachment>* ahead = i < packedAttachments_.size() ? &packedAttachments_[i] : nullptr;
        // The slot's future is awaited when it holds one; otherwise the file is packed here.
        const TrpPackedAttachment packed = ahead && ahead->valid() ? platform::TBackgroundWork::Process().Await(*ahead)
                                                                   : PackAttachment(Attachments[i], Compressed);
        attachmentEntries.push_back(WriteAttachment(out, Attachments[i], Compressed, packed));
    }

    const int catalog = out.NewObjectNumber();
    out.WriteLine(ObjectHeader(catalog));
    out.WriteLine("<<");
    out.WriteLine("/Type /Catalog");
    out.WriteLine("/Pages " + ObjectReference(1));
    // The entries refer to the naming dictionaries in the same order as Attachments.
    for (const std::string& entry : AttachmentCatalogEntries(Attachments, attachmentEntries)) out.WriteLine(entry);
    out.WriteLine("/PageMode /UseNone");
    out.WriteLine("/ViewerPreferences <<");
    if (!Title.empty()) out.WriteLine("/DisplayDocTitle true");
    if (HideToolbar) out.WriteLine("/HideToolbar true");
    if (HideMenubar) out.WriteLine("/HideMenubar true");
    if (HideWindowUI) out.WriteLine("/HideWindowUI true");
    if (FitWindow) out.WriteLine("/FitWindow true");
    if (CenterWindow) out.WriteLine("/CenterWindow true");
    if (!PrintScaling) out.WriteLine("/PrintScaling /None");
    out.WriteLine(">>");
    out.WriteLine(">>");
    out.WriteLine("endobj");

    // startxref must give the offset of the "xref" keyword, so the position is taken before it is
    // written.
    const std::uint64_t xref = out.Position();
    const int count = out.ObjectCount();
    out.WriteLine("xref");
    // Entry 0 is the free head of the list, so 7 objects give "0 8".
    out.WriteLine("0 " + std::to_string(count + 1));
    out.WriteLine("0000000000 65535 f");
    for (const std::uint64_t offset : out.Offsets()) out.WriteLine(TenDigits(offset) + " 00000 n");
    out.WriteLine("trailer");
    out.WriteLine("<<");
    out.WriteLine("/Size " + std::to_string(count + 1));
    out.WriteLine("/Root " + ObjectReference(catalog));
    out.WriteLine("/Info " + ObjectReference(info));
    out.WriteLine("/ID [<" + documentId_ + "><" + documentId_ + ">]");
    out.WriteLine(">>");
    out.WriteLine("startxref");
    out.WriteLine(std::to_string(xref));
    out.WriteLine("%%EOF");
    out.Flush();
    // Only a file is committed; a caller's stream is just flushed.
    if (file_) file_->Sink.Writer().Commit();
    ClearRunState();
}

void TrpPDFExport::PackFonts() {
    // Earlier futures are waited for and dropped, so calling this again never leaves duplicate
    // entries.
    DropPackedFonts();
    // The programs first: the largest pieces of work, started on both threads.
    platform::TBackgroundWork& work = platform::TBackgroundWork::Process();
    for (std::size_t i = 0; i < fonts_.Count(); ++i) {
        const TrpPDFFont& font = fonts_[i];
        // The tasks hold each font by reference, so fonts_ must not change until they are awaited;
        // ClearRunState drops pending work before it clears fonts_.
        packedFonts_.push_back(work.Submit([&font, compressed = Compressed] { return font.PackProgram(compressed); }));
    }
    for (std::size_t i = 0; i < fonts_.Count(); ++i) {
        const TrpPDFFont& font = fonts_[i];
        packedMaps_.push_back(work.Submit([&font, compressed = Compressed] { return font.PackToUnicode(compressed); }));
    }
}

void TrpPDFExport::DropPackedFonts() noexcept {
    // The tasks are waited for rather than just dropped, because they read fonts that may be
    // cleared next.
    for (std::future<TrpPackedFont>& packed : packedFonts_)
        if (packed.valid()) packed.wait();
    packedFonts_.clear();
    for (std::future<TrpPackedFontStream>& packed : packedMaps_)
        if (packed.valid()) packed.wait();
    packedMaps_.clear();
}

void TrpPDFExport::AbortDocument() noexcept {
    // Only a file is aborted; a caller's stream keeps whatever was already written to it.
    if (file_) file_->Sink.Writer().Abort();
    ClearRunState();
}

// Waits for what the other threads still do with the run's texts.
void TrpPDFExport::DropPendingWork() noexcept {
    // The deflate is waited for before the pending page and its content are dropped.
    if (pendingPage_ && pendingPage_->Packed.valid()) pendingPage_->Packed.wait();
    pendingPage_.reset();
    DropPackedFonts();
    for (std::future<TrpPackedAttachment>& packed : packedAttachments_)
        if (packed.valid()) packed.wait();
    packedAttachments_.clear();
}

void TrpPDFExport::ClearRunState() {
    // Background work is dropped first, because those tasks read the fonts, the content and the
    // attachments.
    DropPendingWork();
    out_.reset();
    file_.reset();
    pageRefs_.clear();
    fonts_.Clear();
    content_.clear();
    packing_ = false;
    handedOver_ = 0;
    page_ = {};
    colors_ = {};
}

std::string TrpPDFExport::InformationDate() const {
    std::tm now{};
    // A Clock, when set, replaces the local time.
    if (Clock) {
        now = Clock();
    } else {
        const std::time_t t = std::time(nullptr);
        localtime_r(&t, &now);
    }
    char year[8];
    const auto end = std::to_chars(year, year + sizeof year, now.tm_year + 1900).ptr;
    // The PDF date form "D:" then year, month, day, hour, minute and second, each after the year
    // in two digits, with no time zone.
    return "D:" + std::string(year, end) + TwoDigits(now.tm_mon + 1) + TwoDigits(now.tm_mday) +
           TwoDigits(now.tm_hour) + TwoDigits(now.tm_min) + TwoDigits(now.tm_sec);
}

}  // namespace lk63
