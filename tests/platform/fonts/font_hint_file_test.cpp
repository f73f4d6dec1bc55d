/*
 * Tests TFontHintFile, which stores hints pairing a requested font with a font file: its path,
 * face index, family and an embeddable flag. As kGood shows, the file is text: a header line, then
 * "environment" lines carrying 16 hex digits, each followed by tab-separated hint lines. File
 * makes a fresh object for a path in the per-test folder, with environment 1 by default.
 * ForThisProcess takes the path from HOME and XDG_CACHE_HOME, and the environment from the font
 * configuration and LANG. The tests cover round trips, the environment limit, skipped rewrites,
 * malformed files, things of the wrong kind at the path, and other users' folders.
 */
#include "platform/fonts/font_hint_file.h"

#include "platform/fonts/font_key_print.h"
#include "platform/io/temp_folder.h"
#include "saved_environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace lk63::platform {
namespace {

namespace fs = std::filesystem;

const TFontHint kRegular{{"Arial", false, false},
                         {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 0, "Liberation Sans", true}};
const TFontHint kBoldItalic{{"Arial", true, true},
                            {"/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf", 0, "Liberation Sans", true}};
// Face index 3 in a .ttc and embeddable false give both fields values other than those of the
// Arial hints.
const TFontHint kCollection{{"Noto Sans CJK JP", true, false},
                            {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 3, "Noto Sans CJK JP", false}};

using iotest::ReadFile;
using iotest::WriteFile;

class FontHintFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lk63-hints-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The owner gets full rights back first, so remove_all can enter and delete everything
        // under the folder.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    fs::path Path() const { return dir_ / "lk63-order" / "font-hints"; }
    // The default environment 1 matches the "environment 0000000000000001" section of kGood.
    TFontHintFile File(std::uint64_t environment = 1) const { return TFontHintFile(Path().string(), environment); }

    // Every file in the folder of the hint file: a temporary file left over
    // would show here.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        // filename() converts implicitly to std::string when pushed.
        for (const auto& entry : fs::directory_iterator(Path().parent_path())) names.push_back(entry.path().filename());
        return names;
    }

    fs::path dir_;
};

TEST_F(FontHintFileTest, RemembersWhatItIsGivenAndCreatesItsFolder) {
    EXPECT_TRUE(File().Read().empty());
    File().Remember({kRegular, kBoldItalic, kCollection});
    EXPECT_EQ(File().Read(), (std::vector<TFontHint>{kRegular, kBoldItalic, kCollection}));
    // Only font-hints remains in the folder, so Remember left no temporary file behind.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"font-hints"});
    struct stat folder {};
    ASSERT_EQ(::stat(Path().parent_path().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(FontHintFileTest, MakesTheCacheFolderItselfWhenMissing) {
    // None of the three folders exists yet, so Remember must create them all.
    const TFontHintFile file((dir_ / "cache" / "lk63-order" / "font-hints").string(), 1);
    file.Remember({kRegular});
    EXPECT_EQ(file.Read(), std::vector<TFontHint>{kRegular});
}

TEST_F(FontHintFileTest, EachEnvironmentKeepsItsOwnHints) {
    File(1).Remember({kRegular});
    File(2).Remember({kBoldItalic});
    EXPECT_EQ(File(1).Read(), std::vector<TFontHint>{kRegular});
    EXPECT_EQ(File(2).Read(), std::vector<TFontHint>{kBoldItalic});
    EXPECT_TRUE(File(3).Read().empty());
    // A later run in the first environment replaces only its own hints.
    File(1).Remember({kCollection});
    EXPECT_EQ(File(1).Read(), std::vector<TFontHint>{kCollection});
    EXPECT_EQ(File(2).Read(), std::vector<TFontHint>{kBoldItalic});
}

TEST_F(FontHintFileTest, KeepsTheMostRecentEnvironmentsOnly) {
    const std::uint64_t count = TFontHintFile::MaxEnvironments + 1;
    // Environments 1 to MaxEnvironments + 1 are written in turn, so environment 1, the first
    // written, is the one over the limit.
    for (std::uint64_t environment = 1; environment <= count; ++environment) File(environment).Remember({kRegular});
    EXPECT_TRUE(File(1).Read().empty()) << "the oldest environment is dropped";
    for (std::uint64_t environment = 2; environment <= count; ++environment)
        EXPECT_EQ(File(environment).Read(), std::vector<TFontHint>{kRegular}) << environment;
}

TEST_F(FontHintFileTest, AnUnchangedFileIsNotWrittenAgain) {
    File().Remember({kRegular, kBoldItalic});
    struct stat before {};
    ASSERT_EQ(::stat(Path().c_str(), &before), 0);
    File().Remember({kRegular, kBoldItalic});
    struct stat after {};
    ASSERT_EQ(::stat(Path().c_str(), &after), 0);
    // Equal hints in the same order leave the same inode, so the file was not replaced.
    EXPECT_EQ(after.st_ino, before.st_ino);
    File().Remember({kBoldItalic, kRegular});
    ASSERT_EQ(::stat(Path().c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "another order is another file";
}

TEST_F(FontHintFileTest, NamesThatCannotBeWrittenAreLeftOut) {
    // A tab or a newline would break the tab- and line-separated format, and a path must be
    // absolute. Each bad hint is dropped on its own, and kCollection is still written.
    TFontHint tab = kRegular;
    tab.Key.Family = "Ari\tal";
    TFontHint newline = kBoldItalic;
    newline.File.Path = "/usr/share/fonts/a\nb.ttf";
    TFontHint relative = kBoldItalic;
    relative.File.Path = "fonts/b.ttf";
    File().Remember({tab, newline, relative, kCollection});
    EXPECT_EQ(File().Read(), std::vector<TFontHint>{kCollection});
}

struct TDamage {
    const char* Label;
    std::string Text;
};

// gtest names each parameter with PrintTo, so failures show the label rather than the raw file
// text.
void PrintTo(const TDamage& damage, std::ostream* out) { *out << damage.Label; }

class DamagedFontHintFileTest : public FontHintFileTest, public testing::WithParamInterface<TDamage> {};

// Each is the good file below with one fault; every one gives no hints, and
// the next Remember replaces it with a sound file.
const std::string kGood =
    "lk63-order font hints 1\n"
    "environment 0000000000000001\n"
    "Arial\tregular\t/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf\t0\tLiberation Sans\t1\n";

TEST_P(DamagedFontHintFileTest, GivesNoHints) {
    fs::create_directories(Path().parent_path());
    // The good file must read first, so an empty result below comes from the damage and not from
    // the setup.
    WriteFile(Path(), kGood);
    ASSERT_EQ(File().Read(), std::vector<TFontHint>{kRegular}) << "the undamaged file reads";
    WriteFile(Path(), GetParam().Text);
    EXPECT_TRUE(File().Read().empty());
    // After a damaged file, Remember must still write, and its hint must read back.
    File().Remember({kBoldItalic});
    EXPECT_EQ(File().Read(), std::vector<TFontHint>{kBoldItalic});
}

// "hint before any environment" drops the environment line, "relative path" removes the leading
// '/', and the last case puts MaxBytes 'A's in the family, so that file exceeds MaxBytes.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedFontHintFileTest,
    testing::Values(
        TDamage{"empty", ""},
        TDamage{"cut in the last line", kGood.substr(0, kGood.size() - 10)},
        TDamage{"no final line break", kGood.substr(0, kGood.size() - 1)},
        TDamage{"another version", "lk63-order font hints 2\n" + kGood.substr(kGood.find('\n') + 1)},
        TDamage{"hint before any environment",
                "lk63-order font hints 1\n" + kGood.substr(kGood.find("Arial"))},
        TDamage{"short environment", "lk63-order font hints 1\nenvironment 01\n"},
        TDamage{"unknown style", kGood.substr(0, kGood.find("regular")) + "heavy" +
                                     kGood.substr(kGood.find("regular") + 7)},
        TDamage{"relative path", kGood.substr(0, kGood.find("/usr")) + kGood.substr(kGood.find("/usr") + 1)},
        TDamage{"negative index", kGood.substr(0, kGood.find("\t0\t")) + "\t-1\t" + kGood.substr(kGood.find("\t0\t") + 3)},
        TDamage{"index not a number", kGood.substr(0, kGood.find("\t0\t")) + "\tx\t" + kGood.substr(kGood.find("\t0\t") + 3)},
        TDamage{"embeddable not 0 or 1", kGood.substr(0, kGood.size() - 2) + "2\n"},
        TDamage{"a field too many", kGood.substr(0, kGood.size() - 1) + "\textra\n"},
        TDamage{"a field too few", "lk63-order font hints 1\nenvironment 0000000000000001\nArial\tregular\t/a.ttf\t0\t1\n"},
        TDamage{"binary", std::string("\0\x01\xff\n", 4)},
        TDamage{"larger than a hint file may be",
                "lk63-order font hints 1\nenvironment 0000000000000001\n" + std::string(TFontHintFile::MaxBytes, 'A') +
                    kGood.substr(kGood.find("\tregular"))}));

TEST_F(FontHintFileTest, SomethingElseInItsPlaceGivesNoHintsAndIsLeftAlone) {
    fs::create_directories(Path().parent_path());
    // A pipe nobody writes to must not hold the program up.
    ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0);
    EXPECT_TRUE(File().Read().empty());
    fs::remove(Path());
    // With a folder at the path, Read gives nothing, and Remember must neither remove it nor write
    // in its place.
    fs::create_directories(Path());
    EXPECT_TRUE(File().Read().empty());
    File().Remember({kRegular});
    EXPECT_TRUE(fs::is_directory(Path()));
    EXPECT_TRUE(File().Read().empty());
}

TEST_F(FontHintFileTest, AFolderThatCannotBeMadeMeansNoHintsAndNoFailure) {
    // A file where the cache folder should be: nothing can be made below it.
    WriteFile(dir_ / "lk63-order", "not a folder");
    // The regular file lk63-order blocks the folder, so Remember fails quietly, and the file keeps
    // its contents.
    File().Remember({kRegular});
    EXPECT_TRUE(File().Read().empty());
    EXPECT_EQ(ReadFile(dir_ / "lk63-order"), "not a folder");
}

// The environment variables that choose the file and its section.
class FontHintEnvironmentTest : public FontHintFileTest {
protected:
    void TearDown() override {
        saved_.reset();
        FontHintFileTest::TearDown();
    }

    // The four variables that ForThisProcess reads are saved at construction and restored in
    // TearDown before the base class removes the folder.
    std::optional<test::TSavedEnvironment> saved_{std::in_place, {"HOME", "XDG_CACHE_HOME", "FONTCONFIG_FILE", "LANG"}};
};

TEST_F(FontHintEnvironmentTest, TheFileLivesInTheUsersCacheFolder) {
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
    ::unsetenv("XDG_CACHE_HOME");
    // With XDG_CACHE_HOME unset, the path falls back to HOME/.cache.
    EXPECT_EQ(TFontHintFile::ForThisProcess().Path(), (dir_ / "home/.cache/lk63-order/font-hints").string());
    ::setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
    EXPECT_EQ(TFontHintFile::ForThisProcess().Path(), (dir_ / "cache/lk63-order/font-hints").string());
    // A relative folder is no folder at all for the XDG rules.
    ::setenv("XDG_CACHE_HOME", "cache", 1);
    EXPECT_EQ(TFontHintFile::ForThisProcess().Path(), (dir_ / "home/.cache/lk63-order/font-hints").string());
    ::unsetenv("HOME");
    // With no HOME and no absolute XDG_CACHE_HOME, the path is empty, and both Remember and Read
    // do nothing.
    EXPECT_EQ(TFontHintFile::ForThisProcess().Path(), "");
    TFontHintFile::ForThisProcess().Remember({kRegular});
    EXPECT_TRUE(TFontHintFile::ForThisProcess().Read().empty());
}

TEST_F(FontHintEnvironmentTest, AFolderOfAnotherUserIsNotUsed) {
    // Root hands a folder to nobody; anyone else meets root's own "/".
    fs::path foreign = "/";
    // As root the test makes a folder and hands it to another uid; for anyone else, "/" already
    // belongs to root.
    if (::geteuid() == 0) {
        foreign = dir_ / "nobodys";
        fs::create_directories(foreign);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    }
    ::setenv("XDG_CACHE_HOME", foreign.c_str(), 1);
    EXPECT_EQ(TFontHintFile::ForThisProcess().Path(), "");
    ::unsetenv("XDG_CACHE_HOME");
    ::setenv("HOME", foreign.c_str(), 1);
    EXPECT_EQ(TFontHintFile::ForThisProcess().Path(), "");
    // A file of another user in a folder of one's own is not read either.
    ::setenv("XDG_CACHE_HOME", dir_.c_str(), 1);
    const TFontHintFile own = TFontHintFile::ForThisProcess();
    ASSERT_NE(own.Path(), "");
    own.Remember({kRegular});
    ASSERT_EQ(own.Read(), std::vector<TFontHint>{kRegular});
    if (::geteuid() == 0) {
        // Only root can chown the file to another user, so this check runs only as root.
        ASSERT_EQ(::chown(own.Path().c_str(), 65534, 65534), 0);
        EXPECT_TRUE(own.Read().empty());
    }
}

TEST_F(FontHintEnvironmentTest, AnotherFontConfigurationIsAnotherEnvironment) {
    ::setenv("XDG_CACHE_HOME", dir_.c_str(), 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("FONTCONFIG_FILE");
    TFontHintFile::ForThisProcess().Remember({kRegular});
    ::setenv("FONTCONFIG_FILE", (dir_ / "other.conf").c_str(), 1);
    // Setting FONTCONFIG_FILE gives another environment number, so the hints from the unset case
    // are not read.
    EXPECT_TRUE(TFontHintFile::ForThisProcess().Read().empty());
    TFontHintFile::ForThisProcess().Remember({kBoldItalic});
    EXPECT_EQ(TFontHintFile::ForThisProcess().Read(), std::vector<TFontHint>{kBoldItalic});
    ::setenv("FONTCONFIG_FILE", "", 1);
    EXPECT_TRUE(TFontHintFile::ForThisProcess().Read().empty()) << "set to nothing is not unset";
    ::setenv("FONTCONFIG_FILE", (dir_ / "other.conf").c_str(), 1);
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    // The same FONTCONFIG_FILE with another LANG is yet another environment.
    EXPECT_TRUE(TFontHintFile::ForThisProcess().Read().empty()) << "fontconfig matches for the language";
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("FONTCONFIG_FILE");
    // With the first settings back, the first hints are still stored, so writing other
    // environments did not remove them.
    EXPECT_EQ(TFontHintFile::ForThisProcess().Read(), std::vector<TFontHint>{kRegular});
}

}  // namespace
}  // namespace lk63::platform
