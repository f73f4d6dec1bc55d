#include "platform/fonts/font_program.h"

#include <gtest/gtest.h>
#include <hb.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/fonts/font_file.h"

namespace lk63::platform {
namespace {

// The glyph ids of `text` (UTF-8) in the font's cmap.
std::vector<std::uint16_t> GlyphsOf(const TFontFile& file, const char* text) {
    hb_blob_t* blob = hb_blob_create_from_file(file.Path.c_str());
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(file.Index));
    hb_font_t* font = hb_font_create(face);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text, -1, 0, -1);
    std::vector<std::uint16_t> glyphs;
    unsigned length = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &length);
    for (unsigned i = 0; i < length; ++i) {
        hb_codepoint_t glyph = 0;
        if (hb_font_get_nominal_glyph(font, infos[i].codepoint, &glyph)) glyphs.push_back(static_cast<std::uint16_t>(glyph));
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return glyphs;
}

struct TSubsetCase {
    const char* Label;
    const char* Text;       // glyphs of these characters
    std::vector<std::uint16_t> MoreGlyphs;  // and these ids
};

// A prepared face must give the very bytes of an unprepared one: the PDF
// of a second save is byte for byte that of the first.
TEST(FontProgram, APreparedProgramGivesTheSameSubsets) {
    const auto file = ResolveFontFile({"Arial", false, false});
    ASSERT_TRUE(file && file->Embeddable);
    const std::vector<TSubsetCase> cases{
        {"glyph 0 alone", "", {}},
        {"Latin", "Опросный лист ЛК63-19: Latin, digits 0123456789", {}},
        // Accented letters are composites in this font: their parts come along.
        {"composites", "Å é й ё Ä ö ü ß", {}},
        {"ids beyond the font and repeated", "aa", {60000, 65535, 3, 3}},
    };
    const auto prepared = TFontProgram::OpenUnshared(*file);
    ASSERT_TRUE(prepared);
    prepared->PrepareForSubsets();
    ASSERT_TRUE(prepared->PreparedForSubsets());
    for (const TSubsetCase& c : cases) {
        std::vector<std::uint16_t> glyphs = GlyphsOf(*file, c.Text);
        glyphs.insert(glyphs.end(), c.MoreGlyphs.begin(), c.MoreGlyphs.end());
        // Subset once only: a second subset would start preparing it.
        const auto plain = TFontProgram::OpenUnshared(*file);
        ASSERT_TRUE(plain);
        const std::string expected = plain->Subset(glyphs);
        EXPECT_FALSE(plain->PreparedForSubsets()) << c.Label;
        EXPECT_GT(expected.size(), 100u) << c.Label;
        EXPECT_EQ(prepared->Subset(glyphs), expected) << c.Label;
    }
}

// A program used again and again gets prepared by itself, and keeps giving
// the same subset.
TEST(FontProgram, IsPreparedInTheBackgroundOnceSubsetAgain) {
    const auto file = ResolveFontFile({"Arial", true, false});
    ASSERT_TRUE(file && file->Embeddable);
    const auto program = TFontProgram::OpenUnshared(*file);
    ASSERT_TRUE(program);
    const std::vector<std::uint16_t> glyphs = GlyphsOf(*file, "ЛК63-19 Опросный лист");
    const std::string first = program->Subset(glyphs);
    EXPECT_FALSE(program->PreparedForSubsets());
    EXPECT_EQ(program->Subset(glyphs), first);
    for (int i = 0; i < 200 && !program->PreparedForSubsets(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(program->PreparedForSubsets());
    EXPECT_EQ(program->Subset(glyphs), first);
}

}  // namespace
}  // namespace lk63::platform
