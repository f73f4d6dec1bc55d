// The configuration LoadFontConfiguration makes current looks fonts up as
// the one FcInit loads: every family installed and the families the
// program asks for, in each style and for several languages, give the same
// substituted pattern, the same match and the same sorted fonts.
#include "platform/fonts/font_file.h"
#include "saved_environment.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace lk63::platform {
namespace {

namespace fs = std::filesystem;

// FcNameUnparse returns memory allocated with malloc, hence free; a null result becomes an empty
// string.
std::string Unparsed(FcPattern* pattern) {
    FcChar8* text = FcNameUnparse(pattern);
    std::string result = text ? reinterpret_cast<const char*>(text) : "";
    std::free(text);
    return result;
}

// The pattern after substitution, the match and the files in sorted order.
std::string Lookup(FcConfig* config, const std::string& family, bool bold, bool italic, const char* language,
                   bool sorted) {
    // The request carries family, weight and slant, and a language only when one is given.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (language) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    // Configuration substitution runs before default substitution, which is the order fontconfig
    // needs before matching. The substituted pattern is recorded first, so a rule that differs
    // shows up even when both configurations pick the same match.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    std::string result = Unparsed(pattern) + "\n";
    FcResult outcome = FcResultNoMatch;
    // The match is appended only when fontconfig finds one; otherwise the string holds just the
    // pattern.
    if (FcPattern* match = FcFontMatch(config, pattern, &outcome)) {
        result += Unparsed(match) + "\n";
        FcPatternDestroy(match);
    }
    if (sorted) {
        // With trim set to FcFalse the sort keeps every font. Only each font's file path is kept,
        // each followed by '|', so order matters in the comparison.
        if (FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &outcome)) {
            for (int i = 0; i < fonts->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                    result += reinterpret_cast<const char*>(file) + std::string("|");
            }
            FcFontSetDestroy(fonts);
        }
    }
    FcPatternDestroy(pattern);
    return result;
}

// Compares the current configuration with a fresh one loaded as FcInit does.
void ExpectTheSameLookups(const std::string& label) {
    // FcConfigReference(nullptr) returns the current configuration, the one LoadFontConfiguration
    // set, with an extra reference. FcInitLoadConfigAndFonts builds a new one from the same
    // environment. Both are destroyed at the end, which for the first only drops that reference.
    FcConfig* loaded = FcConfigReference(nullptr);
    FcConfig* reference = FcInitLoadConfigAndFonts();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(reference, nullptr);
    // The first eleven names, including an unknown family and the empty string, are the ones
    // checked in every language and with sorting; the check f < 11 depends on this count.
    std::vector<std::string> families = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Tahoma",
                                         "Arial Unicode MS", "sans-serif", "serif", "monospace", "No Such Family", ""};
    // Every installed font's first family is appended, so a family with several fonts appears
    // several times.
    if (FcFontSet* installed = FcConfigGetFonts(reference, FcSetSystem)) {
        for (int i = 0; i < installed->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(installed->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
                families.emplace_back(reinterpret_cast<const char*>(family));
        }
    }
    int differing = 0;
    for (std::size_t f = 0; f < families.size(); ++f) {
        const bool asked = f < 11;  // the program's own families: every language, sorted too
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                for (const char* language : {static_cast<const char*>(nullptr), "ja", "ar", "ru", "zh-cn", "hi"}) {
                    // nullptr comes first in the language list, so installed families get only the
                    // lookup without a language, once per style.
                    if (!asked && language) break;
                    const std::string expected = Lookup(reference, families[f], bold, italic, language, asked);
                    const std::string actual = Lookup(loaded, families[f], bold, italic, language, asked);
                    // Only the first three differences are printed in full, but differing still
                    // counts all of them.
                    if (actual != expected && ++differing <= 3)
                        ADD_FAILURE() << label << ": " << families[f] << (bold ? " bold" : "") << (italic ? " italic" : "")
                                      << " " << (language ? language : "") << "\nFcInit:\n"
                                      << expected << "loaded:\n"
                                      << actual;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << label;
    FcConfigDestroy(reference);
    FcConfigDestroy(loaded);
}

class LoadFontConfigurationTest : public testing::Test {
protected:
    void SetUp() override {
        // FONTCONFIG_FILE and LANG are saved so the test can change them. TearDown restores them
        // before calling LoadFontConfiguration, so later tests get the configuration of the
        // restored environment.
        saved_.emplace(std::initializer_list<const char*>{"FONTCONFIG_FILE", "LANG"});
        dir_ = fs::temp_directory_path() / ("lk63-fontconfig-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        saved_.reset();
        LoadFontConfiguration();
        fs::remove_all(dir_);
    }

    std::optional<test::TSavedEnvironment> saved_;
    fs::path dir_;
};

TEST_F(LoadFontConfigurationTest, LooksFontsUpAsFcInitsConfigurationDoes) {
    ::unsetenv("FONTCONFIG_FILE");
    // With FONTCONFIG_FILE unset, the system's own configuration is loaded.
    LoadFontConfiguration();
    ExpectTheSameLookups("the system's configuration");

    ::setenv("LANG", "ja_JP.UTF-8", 1);
    // Only LANG changes, and the lookups must still agree with the configuration FcInit builds for
    // that language.
    LoadFontConfiguration();
    ExpectTheSameLookups("the system's configuration in Japanese");

    // A configuration of its own, in which Arial is DejaVu Sans.
    const fs::path config = dir_ / "other-arial.conf";
    // The cachedir lies inside the test folder, which TearDown removes along with any cache
    // written there.
    std::ofstream(config) << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>)" << (dir_ / "cache").string() << R"(</cachedir>
  <alias binding="strong"><family>Arial</family><prefer><family>DejaVu Sans</family></prefer></alias>
</fontconfig>
)";
    ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
    LoadFontConfiguration();
    ExpectTheSameLookups("a configuration of its own");
    // The strong alias must make a request for Arial resolve to DejaVu Sans through MatchFontFile
    // as well.
    const std::optional<TFontFile> arial = MatchFontFile({"Arial", false, false});
    ASSERT_TRUE(arial);
    EXPECT_EQ(arial->Family, "DejaVu Sans");

    // Without a cache folder: FcInit's own way.
    ::setenv("FONTCONFIG_FILE", LK63_NO_FONTS_CONFIG, 1);
    LoadFontConfiguration();
    ExpectTheSameLookups("a configuration without fonts or cache");
}

}  // namespace
}  // namespace lk63::platform
