/*
 * Tests TAdvanceFile, which stores tables of per-character advances measured in a font file at a
 * given em size, under an engine string. Each test gets its own folder under the temporary
 * directory, holding two small font files. Table builds a table and records the font's
 * TFileIdentity at that moment. File makes a fresh TAdvanceFile for every call, so each Read sees
 * only what an earlier Remember put on disk. The checks cover order, size limits, engine changes,
 * changed fonts, skipped rewrites and malformed files.
 */
#include "platform/fonts/advance_file.h"

#include "platform/io/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lk63::platform {
namespace {

namespace fs = std::filesystem;

using iotest::ReadFile;
using iotest::WriteFile;

class AdvanceFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The pid keeps concurrent runs apart and the test name keeps tests apart; remove_all
        // first clears whatever an interrupted earlier run left in the folder.
        dir_ = fs::temp_directory_path() / ("lk63-advances-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Stand-ins for font files: only their identity counts here.
        WriteFile(dir_ / "regular.ttf", "regular outlines");
        WriteFile(dir_ / "bold.ttf", "bold outlines");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The path lies two levels below the test folder, so the first Remember must create the
    // lk63-order folder itself.
    fs::path Path() const { return dir_ / "lk63-order" / "advances"; }
    TAdvanceFile File(const std::string& engine = "engine A") const { return TAdvanceFile(Path().string(), engine); }

    // The identity is taken when the table is built, so a font changed afterwards no longer
    // matches the stored table; value() throws if the font file does not exist at that moment.
    TRememberedAdvances Table(const std::string& font, int emPixels,
                              std::vector<std::pair<char32_t, int>> advances) const {
        const std::string path = (dir_ / font).string();
        return {path, 0, emPixels, TFileIdentity::Of(path).value(), std::move(advances)};
    }

    fs::path dir_;
};

TEST_F(AdvanceFileTest, RemembersTablesAndCreatesItsFolder) {
    // Nothing has been written yet, so the path does not exist, and a missing file reads as an
    // empty list.
    EXPECT_TRUE(File().Read().empty());
    // The tables cover a space, ASCII, a Cyrillic letter and a character outside the Basic
    // Multilingual Plane, plus a table with no advances. The same font at two em sizes (83 and
    // 117) stays as two tables, read back in the order given.
    const std::vector<TRememberedAdvances> tables{
        Table("regular.ttf", 83, {{U' ', 23}, {U'A', 55}, {U'Ж', 77}, {U'😀', 83}}),
        Table("bold.ttf", 100, {{U'0', 56}}),
        Table("regular.ttf", 117, {}),
    };
    File().Remember(tables);
    EXPECT_EQ(File().Read(), tables);
    struct stat folder {};
    ASSERT_EQ(::stat(Path().parent_path().c_str(), &folder), 0);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

// A table counts only while its font file is the file it was measured in.
TEST_F(AdvanceFileTest, ATableOfAFontFileThatChangedIsNotRead) {
    // Each case alters regular.ttf in one way; only its table must vanish, while bold.ttf's table
    // is still read.
    struct TCase {
        const char* Label;
        void (*Change)(const fs::path& font);
    } const cases[] = {
        {"rewritten", [](const fs::path& font) { WriteFile(font, "other outlines!!"); }},
        {"replaced by another file",
         [](const fs::path& font) {
             // The same bytes arrive under a new file through a rename, so the identity must
             // depend on more than the contents.
             WriteFile(font.string() + ".new", "regular outlines");
             fs::rename(font.string() + ".new", font);
         }},
        {"removed", [](const fs::path& font) { fs::remove(font); }},
        {"given another time", [](const fs::path& font) {
             // Only the modification time moves, one hour back; the contents and the file itself
             // stay the same.
             fs::last_write_time(font, fs::last_write_time(font) - std::chrono::hours(1));
         }},
    };
    for (const TCase& c : cases) {
        // The previous case changed or removed the font, so each case restores it and builds fresh
        // tables from that state.
        WriteFile(dir_ / "regular.ttf", "regular outlines");
        const TRememberedAdvances regular = Table("regular.ttf", 83, {{U'A', 55}});
        const TRememberedAdvances bold = Table("bold.ttf", 83, {{U'A', 60}});
        File().Remember({regular, bold});
        c.Change(dir_ / "regular.ttf");
        EXPECT_EQ(File().Read(), std::vector<TRememberedAdvances>{bold}) << c.Label;
    }
}

TEST_F(AdvanceFileTest, AnotherEngineStartsTheFileAfresh) {
    const TRememberedAdvances a = Table("regular.ttf", 83, {{U'A', 55}});
    const TRememberedAdvances b = Table("bold.ttf", 83, {{U'A', 60}});
    // Remember under a different engine replaces everything, so engine A's table is gone once
    // engine B has written.
    File("engine A").Remember({a});
    EXPECT_TRUE(File("engine B").Read().empty());
    File("engine B").Remember({b});
    EXPECT_EQ(File("engine B").Read(), std::vector<TRememberedAdvances>{b});
    EXPECT_TRUE(File("engine A").Read().empty());
    // An engine that cannot be told reads and writes nothing.
    File("").Remember({a});
    // Engine B's table is still there, so the empty-engine Remember did not even clear the file.
    EXPECT_EQ(File("engine B").Read(), std::vector<TRememberedAdvances>{b});
    EXPECT_TRUE(File("").Read().empty());
}

// The newest Remember comes first. A table for the same font and em size replaces the stored one
// even when its advances differ: moreSmall (83) displaces small (83), and large (133) moves to
// second place.
TEST_F(AdvanceFileTest, NewTablesComeFirstAndReplaceTheirOldSelves) {
    const TRememberedAdvances small = Table("regular.ttf", 83, {{U'A', 55}});
    const TRememberedAdvances large = Table("regular.ttf", 133, {{U'A', 89}});
    const TRememberedAdvances moreSmall = Table("regular.ttf", 83, {{U'A', 55}, {U'B', 55}});
    File().Remember({small});
    File().Remember({large});
    EXPECT_EQ(File().Read(), (std::vector<TRememberedAdvances>{large, small}));
    File().Remember({moreSmall});
    EXPECT_EQ(File().Read(), (std::vector<TRememberedAdvances>{moreSmall, large}));
}

TEST_F(AdvanceFileTest, KeepsAsManyTablesAsItMay) {
    std::vector<TRememberedAdvances> tables;
    // The ems run from 1 to MaxTables + 5, so five tables too many arrive in one call; the first
    // MaxTables are kept, starting with the first one given.
    for (int em = 1; em <= static_cast<int>(TAdvanceFile::MaxTables) + 5; ++em)
        tables.push_back(Table("regular.ttf", em, {{U'A', em}}));
    File().Remember(tables);
    const std::vector<TRememberedAdvances> read = File().Read();
    ASSERT_EQ(read.size(), TAdvanceFile::MaxTables);
    EXPECT_EQ(read.front(), tables.front());
    // Tables too large for the file are left out, the others kept.
    std::vector<std::pair<char32_t, int>> many;
    // 60000 characters at 100 each make one table too large for MaxBytes. Reading small first
    // shows that only huge was dropped, not the whole call.
    for (char32_t c = 0x4E00; c < 0x4E00 + 60000; ++c) many.emplace_back(c, 100);
    const TRememberedAdvances huge = Table("bold.ttf", 83, many);
    const TRememberedAdvances small = Table("bold.ttf", 100, {{U'A', 60}});
    File().Remember({huge, small});
    EXPECT_EQ(File().Read().front(), small);
    EXPECT_LE(fs::file_size(Path()), TAdvanceFile::MaxBytes);
}

TEST_F(AdvanceFileTest, AnUnchangedFileIsNotWrittenAgain) {
    const TRememberedAdvances a = Table("regular.ttf", 83, {{U'A', 55}});
    File().Remember({a});
    struct stat before {}, after {};
    ASSERT_EQ(::stat(Path().c_str(), &before), 0);
    File().Remember({a});
    ASSERT_EQ(::stat(Path().c_str(), &after), 0);
    // An equal inode shows that the file was not replaced by a new one when the tables were the
    // same.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// Tables that would not read back are not written: the rest of the file is.
TEST_F(AdvanceFileTest, TablesThatCannotBeWrittenAreLeftOut) {
    const TRememberedAdvances good = Table("bold.ttf", 83, {{U'A', 60}});
    // Each copy breaks one rule: a relative path, a tab in the path (tabs separate the fields),
    // characters out of order, a surrogate code point, a negative advance, or an em size of zero.
    // Every bad table is dropped on its own, and good is still written.
    TRememberedAdvances relative = good, tab = good, unordered = good, surrogate = good, negative = good, noSize = good;
    relative.Path = "bold.ttf";
    tab.Path += "\tx";
    unordered.Advances = {{U'B', 1}, {U'A', 1}};
    surrogate.Advances = {{0xD800, 1}};
    negative.Advances = {{U'A', -1}};
    noSize.EmPixels = 0;
    File().Remember({relative, tab, unordered, surrogate, negative, noSize, good});
    EXPECT_EQ(File().Read(), std::vector<TRememberedAdvances>{good});
}

TEST_F(AdvanceFileTest, ADamagedFileGivesNothing) {
    const TRememberedAdvances good = Table("regular.ttf", 83, {{U'A', 55}, {U'B', 55}});
    File().Remember({good});
    const std::string text = ReadFile(Path());
    ASSERT_EQ(File().Read(), std::vector<TRememberedAdvances>{good});
    // The file is text: a header line, then the lines between it and the table line, then one line
    // starting "table\t". Advances are written as hex code point:advance pairs, so A and B at 55
    // appear as "41:55 42:55". The cases below cut or rewrite exactly those pieces.
    const std::string line = text.substr(text.find("table\t"));
    const struct {
        const char* Label;
        std::string Text;
    } cases[] = {
        {"empty", ""},
        {"cut short", text.substr(0, text.size() - 1)},
        {"another header", "lk63-order advances 2" + text.substr(text.find('\n'))},
        {"no engine", text.substr(0, text.find('\n') + 1) + line},
        {"a field missing",
         text.substr(0, text.find("\t0\t83\t")) + "\t83\t" + text.substr(text.find("\t0\t83\t") + 6)},
        {"characters out of order", text.substr(0, text.find("41:55 42:55")) + "42:55 41:55\n"},
        {"a character twice", text.substr(0, text.find("41:55 42:55")) + "41:55 41:55\n"},
        {"beyond Unicode", text.substr(0, text.find("41:55 42:55")) + "110000:55\n"},
        {"no advance", text.substr(0, text.find("41:55 42:55")) + "41: 42:55\n"},
        {"a stray line", text + "something\n"},
    };
    for (const auto& c : cases) {
        // Each damaged text replaces the whole file, and each must read as nothing at all, not as
        // a partial list.
        WriteFile(Path(), c.Text);
        EXPECT_TRUE(File().Read().empty()) << c.Label;
    }
    // Something else in its place: nothing read, and nothing waits on a pipe.
    fs::remove(Path());
    // Opening a FIFO with no writer for reading would block, so Read must return empty without
    // waiting on it.
    ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0);
    EXPECT_TRUE(File().Read().empty());
    fs::remove(Path());
    // Valid contents followed by MaxBytes '#' bytes push the file over MaxBytes.
    WriteFile(Path(), text + std::string(TAdvanceFile::MaxBytes, '#'));
    EXPECT_TRUE(File().Read().empty()) << "too large";
}

}  // namespace
}  // namespace lk63::platform
