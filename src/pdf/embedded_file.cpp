/*
 * Embeds files in a PDF. PackAttachment, or PackAhead in a background task, produces the stored
 * bytes with the raw size and MD5. WriteAttachment writes an EmbeddedFile stream plus a Filespec
 * dictionary pointing to it, and returns the Filespec's object number. AttachmentCatalogEntries
 * turns those numbers into the catalog's /Names tree and /AF array.
 */
#include "pdf/embedded_file.h"

#include <algorithm>
#include <numeric>

#include "pdf/pdf_output.h"
#include "pdf/text_string.h"
#include "platform/io/deflate.h"
#include "platform/io/md5.h"
#include "platform/signal_deferral.h"
#include "platform/unicode.h"

namespace lk63 {
namespace {

// A name object: bytes outside the regular printable characters as #XX.
std::string NameObject(std::string_view text) {
    // Printable bytes are copied as they are, except the delimiters and '#' itself. Each other
    // byte becomes '#' followed by its high and low nibble looked up in kHexDigits.
    std::string out = "/";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 33 || byte > 126 || std::string_view("#()<>[]{}/%").find(c) != std::string_view::npos) {
            out += '#';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

namespace {

std::string UpperCase(std::string hex) {
    // Digits sort below 'a' and pass unchanged, while a-f become A-F. The input is expected to be
    // lowercase hex.
    std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) { return c >= 'a' ? c - 'a' + 'A' : c; });
    return hex;
}

}  // namespace

// A result prepared by PackAhead is taken from its future. If it is compressed but plain bytes are
// wanted, it is inflated using the recorded raw Size. Otherwise the data is packed here, with MD5
// and Size always taken from the raw bytes.
TrpPackedAttachment PackAttachment(const TrpAttachment& attachment, bool compressed) {
    if (attachment.Packed.valid()) {
        TrpPackedAttachment packed = attachment.Packed.get();
        if (packed.Compressed && !compressed) {
            packed.Data = platform::Inflate(packed.Data, packed.Size);
            packed.Compressed = false;
        }
        return packed;
    }
    TrpPackedAttachment packed;
    packed.Data = compressed ? platform::Deflate(attachment.Data, 1) : attachment.Data;
    packed.Md5 = UpperCase(platform::Md5Hex(attachment.Data));
    packed.Size = attachment.Data.size();
    packed.Compressed = compressed;
    return packed;
}

// Data is emptied, so the bytes come only from the source. The source hands pieces to the
// callback, which feeds deflate and MD5 as they arrive, so the whole raw file is never held in one
// buffer. This result is always compressed.
void PackAhead(TrpAttachment& attachment, TrpAttachmentSource source) {
    attachment.Data.clear();
    attachment.Packed = platform::AsyncHoldingSignalsBack([source = std::move(source)]() mutable {
        // The task lives as long as its result: what the source holds goes
        // with the packing.
        const TrpAttachmentSource give = std::move(source);
        platform::TDeflateStream deflated(1);
        platform::TMd5 md5;
        TrpPackedAttachment packed;
        give([&](std::string_view piece) {
            deflated.Write(piece);
            md5.Add(piece);
            packed.Size += piece.size();
        });
        packed.Data = deflated.Finish();
        packed.Md5 = UpperCase(md5.Hex());
        packed.Compressed = true;
        return packed;
    }).share();
}

// /Size and /CheckSum describe the raw file, while /Length is the stored byte count. The filter
// follows the compressed argument, which must match how packed was made.
int WriteAttachment(TrpPDFOutput& out, const TrpAttachment& attachment, bool compressed,
                    const TrpPackedAttachment& packed) {
    const int stream = out.NewObjectNumber();
    const std::string& data = packed.Data;
    const std::string& md5 = packed.Md5;
    out.WriteLine(ObjectHeader(stream));
    out.WriteLine("<< /Type /EmbeddedFile /Subtype " + NameObject(attachment.MimeType) + " /Params << /Size " +
                  std::to_string(packed.Size) + " /CheckSum <" + md5 + "> >> /Length " +
                  std::to_string(data.size()) + (compressed ? " /Filter /FlateDecode" : "") + " >>");
    out.WriteLine("stream");
    out.Write(data);
    // Ends the data's line, so endstream starts on its own line.
    out.WriteLine("");
    out.WriteLine("endstream");
    out.WriteLine("endobj");

    const int entry = out.NewObjectNumber();
    out.WriteLine(ObjectHeader(entry));
    out.WriteLine("<<");
    out.WriteLine("/Type /Filespec");
    out.WriteLine("/F " + HexTextString(attachment.Name));
    out.WriteLine("/UF " + HexTextString(attachment.Name));
    out.WriteLine("/EF << /F " + ObjectReference(stream) + " /UF " + ObjectReference(stream) + " >>");
    // /Desc is left out when the description is empty.
    if (!attachment.Description.empty()) out.WriteLine("/Desc " + HexTextString(attachment.Description));
    out.WriteLine("/AFRelationship " + NameObject(attachment.Relationship));
    out.WriteLine(">>");
    out.WriteLine("endobj");
    return entry;
}

// entries[i] must be the Filespec number of attachments[i]. The /Names array is sorted while /AF
// keeps the given order. With no attachments, neither entry is produced. Equal names keep both
// pairs, in an unspecified order between them.
std::vector<std::string> AttachmentCatalogEntries(const std::vector<TrpAttachment>& attachments,
                                                  const std::vector<int>& entries) {
    if (attachments.empty()) return {};
    // A name tree's keys are sorted by their bytes (UTF-16 with its mark here).
    std::vector<std::size_t> order(attachments.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return platform::Utf8ToUtf16(attachments[a].Name) < platform::Utf8ToUtf16(attachments[b].Name);
    });
    std::string names = "/Names << /EmbeddedFiles << /Names [";
    for (const std::size_t i : order) names += HexTextString(attachments[i].Name) + " " + ObjectReference(entries[i]) + " ";
    names += "] >> >>";
    std::string af = "/AF [";
    for (const int entry : entries) af += ObjectReference(entry) + " ";
    af += "]";
    return {names, af};
}

}  // namespace lk63
