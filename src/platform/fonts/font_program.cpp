/*
 * Opens font files with HarfBuzz and cuts TrueType subsets from them. Load reads the file into a
 * face at the file's index, refuses a face with no glyphs and works out a cleaned PostScript name.
 * Open keeps one program per path and index for the process, while OpenUnshared loads a fresh one
 * each time. Subset works on the plain face until the face has been prepared; the second Subset
 * call queues that preparation on the background thread, and once Prepared is set, each subset of
 * the prepared face is taken under PreparedLock.
 */
#include "platform/fonts/font_program.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/background_work.h"

namespace lk63::platform {

namespace {

struct TBlobDeleter {
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct TInputDeleter {
    void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
struct TFaceDeleter {
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};

}  // namespace

struct TFontProgramData {
    std::unique_ptr<hb_face_t, TFaceDeleter> Face;
    std::string PostScriptName;
    unsigned GlyphCount = 0;
    // Counts Subset calls made before the face was prepared; only the call that sees 1 here, the
    // second, queues the preparation.
    std::atomic<unsigned> Subsets{0};
    // The face prepared for subsets, once made; subsets of it take the lock.
    std::atomic<hb_face_t*> Prepared{nullptr};
    std::mutex PreparedLock;
    // call_once lets PrepareForSubsets and the background task race: the face is preprocessed
    // once, by whichever comes first.
    std::once_flag Preparing;

    // Prepared holds the reference hb_subset_preprocess returned and is released here; Face is
    // released by its own deleter.
    ~TFontProgramData() {
        if (hb_face_t* face = Prepared.load()) hb_face_destroy(face);
    }
    void Prepare() {
        std::call_once(Preparing, [this] { Prepared.store(hb_subset_preprocess(Face.get())); });
    }
};

namespace {

// The first call, with no buffer, only measures; the second fills a buffer one longer, and resize
// trims it to the length that call reports.
std::string NameOf(hb_face_t* face, hb_ot_name_id_t id) {
    unsigned length = hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, nullptr, nullptr);
    if (length == 0) return {};
    std::string text(length + 1, '\0');
    ++length;  // the room given includes the terminating zero
    hb_ot_name_get_utf8(face, id, HB_LANGUAGE_INVALID, &length, text.data());
    text.resize(length);
    return text;
}

// A PostScript name is printable ASCII without blanks or delimiters.
std::string PostScriptNameOf(hb_face_t* face, const std::string& family) {
    std::string name = NameOf(face, HB_OT_NAME_ID_POSTSCRIPT_NAME);
    if (name.empty()) name = family;
    std::string clean;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 32 && byte < 127 && std::string_view("[](){}<>/%").find(c) == std::string_view::npos)
            clean += c;
    }
    return clean.empty() ? "Font" : clean;
}

std::unique_ptr<TFontProgramData> Load(const TFontFile& file) {
    const std::unique_ptr<hb_blob_t, TBlobDeleter> blob(hb_blob_create_from_file_or_fail(file.Path.c_str()));
    if (!blob) return nullptr;
    auto data = std::make_unique<TFontProgramData>();
    data->Face.reset(hb_face_create(blob.get(), static_cast<unsigned>(file.Index)));
    data->GlyphCount = hb_face_get_glyph_count(data->Face.get());
    // A face without glyphs is taken for a file that is not a font; the data made so far is freed
    // on return.
    if (data->GlyphCount == 0) return nullptr;
    data->PostScriptName = PostScriptNameOf(data->Face.get(), file.Family);
    return data;
}

}  // namespace

TFontProgram::TFontProgram(std::unique_ptr<TFontProgramData> data) : FData(std::move(data)) {}
TFontProgram::~TFontProgram() = default;

std::shared_ptr<const TFontProgram> TFontProgram::Open(const TFontFile& file) {
    // Load runs under this lock, so two threads opening the same file load it once, though opening
    // different files also waits.
    static std::mutex lock;
    // Never destroyed: the programs live as long as the process, and taking
    // them down at its exit would only cost time.
    static auto& programs = *new std::map<std::pair<std::string, int>, std::shared_ptr<const TFontProgram>>;
    const std::lock_guard guard(lock);
    // operator[] inserts an empty entry first; when loading fails it stays empty, and the next
    // Open of that file tries again.
    auto& program = programs[{file.Path, file.Index}];
    if (!program) {
        auto data = Load(file);
        if (!data) return nullptr;
        program = std::make_shared<const TFontProgram>(std::move(data));
    }
    return program;
}

std::shared_ptr<const TFontProgram> TFontProgram::OpenUnshared(const TFontFile& file) {
    auto data = Load(file);
    if (!data) return nullptr;
    return std::make_shared<const TFontProgram>(std::move(data));
}

const std::string& TFontProgram::PostScriptName() const { return FData->PostScriptName; }
unsigned TFontProgram::GlyphCount() const { return FData->GlyphCount; }

void TFontProgram::PrepareForSubsets() const { FData->Prepare(); }

bool TFontProgram::PreparedForSubsets() const { return FData->Prepared.load() != nullptr; }

std::string TFontProgram::Subset(const std::vector<std::uint16_t>& glyphs) const {
    hb_face_t* prepared = FData->Prepared.load();
    // Prepared is read once; a call that finds it unset uses the plain face throughout, even if
    // preparation finishes meanwhile. The task holds its own copy of FData, so the data outlives
    // this program if it must.
    if (!prepared && FData->Subsets.fetch_add(1) == 1) {
        TBackgroundWork::Process().SubmitIdle([data = FData] { data->Prepare(); });
    }
    std::unique_lock<std::mutex> preparedLock;
    // Only subsets of the prepared face are serialised; subsets of the plain face run side by
    // side.
    if (prepared) preparedLock = std::unique_lock(FData->PreparedLock);
    hb_face_t* const face = prepared ? prepared : FData->Face.get();

    const std::unique_ptr<hb_subset_input_t, TInputDeleter> input(hb_subset_input_create_or_fail());
    if (!input) throw std::runtime_error("font subset: out of memory");
    hb_set_t* keep = hb_subset_input_glyph_set(input.get());
    // Glyph 0 is always kept, and ids at or beyond GlyphCount are dropped, e.g. 600 in a font of
    // 500 glyphs.
    hb_set_add(keep, 0);
    for (const std::uint16_t glyph : glyphs)
        if (glyph < FData->GlyphCount) hb_set_add(keep, glyph);
    hb_set_t* drop = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "morx", "mort", "kerx", "feat",
                            "gasp", "hdmx", "VDMX", "LTSH", "DSIG", "meta", "PCLT", "vhea", "vmtx"})
        hb_set_add(drop, hb_tag_from_string(tag, 4));
    // RETAIN_GIDS keeps each glyph's id, NO_HINTING drops the instructions, NOTDEF_OUTLINE keeps
    // glyph 0's outline.
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING |
                                                   HB_SUBSET_FLAGS_NOTDEF_OUTLINE);

    const std::unique_ptr<hb_face_t, TFaceDeleter> subset(hb_subset_or_fail(face, input.get()));
    if (!subset) throw std::runtime_error("font subset: the subsetter failed for " + FData->PostScriptName);
    const std::unique_ptr<hb_blob_t, TBlobDeleter> blob(hb_face_reference_blob(subset.get()));
    unsigned length = 0;
    const char* bytes = hb_blob_get_data(blob.get(), &length);
    // An empty result is treated as a failure, the same as no result at all.
    if (bytes == nullptr || length == 0)
        throw std::runtime_error("font subset: the subsetter gave nothing for " + FData->PostScriptName);
    return std::string(bytes, length);
}

}  // namespace lk63::platform
