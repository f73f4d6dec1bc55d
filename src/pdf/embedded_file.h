#pragma once
// A file carried inside the PDF document: an embedded file stream with the
// dictionary that names it, listed in the catalog's /EmbeddedFiles name tree
// and /AF array, as readers list attachments.

#include <cstddef>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace lk63 {

class TrpPDFOutput;

// Files from this size on are packed on a thread of their own.
inline constexpr std::size_t kPackAheadSize = 256 * 1024;

// The stream data of an attachment (deflated when `Compressed`), the MD5 of
// the file's bytes, upper-case hex, and their number.
struct TrpPackedAttachment {
    std::string Data;
    std::string Md5;
    std::size_t Size = 0;
    bool Compressed = false;
};

struct TrpAttachment {
    std::string Name;         // file name as readers show it, e.g. "order.json"
    std::string MimeType;     // e.g. "application/json"
    std::string Description;  // shown beside the name
    std::string Data;
    // How the file relates to the document: "Data" for the data the pages show.
    std::string Relationship = "Data";
    // Set by PackAhead, the file then being there and not in Data.
    std::shared_future<TrpPackedAttachment> Packed{};
};

// Hands the bytes of a file, in pieces and in order, to `write`.
using TrpAttachmentSource = std::function<void(const std::function<void(std::string_view)>& write)>;

// The stream data of `attachment`: packed now, or what PackAhead made
// (inflated again when `compressed` is off). Throws what packing threw.
TrpPackedAttachment PackAttachment(const TrpAttachment& attachment, bool compressed);
// Deflates and sums the file that `source` gives on a thread of its own,
// piece by piece as it comes: a large file is never held whole, only
// deflated. `source` runs on that thread, so what it reads must not change
// until the packing ends (it may own it, or share a value that never
// changes). Data is left empty.
void PackAhead(TrpAttachment& attachment, TrpAttachmentSource source);

// Writes the embedded file stream (the data PackAttachment gave, its size
// and MD5 in /Params) and the dictionary that names it; gives that
// dictionary's object number, the one the catalog refers to.
int WriteAttachment(TrpPDFOutput& out, const TrpAttachment& attachment, bool compressed,
                    const TrpPackedAttachment& packed);

// The catalog's entries for the attachments whose naming dictionaries are
// `entries` (same order): "/Names << /EmbeddedFiles << /Names [...] >> >>"
// with the names sorted as a name tree wants them, and "/AF [...]".
std::vector<std::string> AttachmentCatalogEntries(const std::vector<TrpAttachment>& attachments,
                                                  const std::vector<int>& entries);

}  // namespace lk63
