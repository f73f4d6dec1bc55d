// lk63-order pdf measures with the font files the last run found while
// fontconfig loads; whatever the hint file holds, the output is what
// fontconfig alone gives.
#include "tool_test.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <regex>
#include <thread>
#include <tuple>
#include <vector>

// The process environment; each child spawned in the Ctrl+C case gets a copy of it, with
// XDG_CACHE_HOME and LANG replaced.
extern char** environ;

namespace lk63::testing {
namespace {

// The document ID and the dates differ from run to run.
std::string Masked(const std::string& pdf) {
    // The ID is two 32-digit hex strings and each date is D: followed by 14 digits. Both become
    // fixed tokens, so the PDFs of two runs can be compared byte for byte.
    static const std::regex kId(R"(/ID \[<[0-9a-f]{32}><[0-9a-f]{32}>\])");
    static const std::regex kDate(R"(\(D:\d{14}\))");
    return std::regex_replace(std::regex_replace(pdf, kId, "/ID [<ID><ID>]"), kDate, "(D:DATE)");
}

// Only the first occurrence of `from` is replaced. When it is missing, a non-fatal failure is
// recorded and the text comes back unchanged, so a hint state that cannot be applied is reported
// instead of quietly repeating fontconfig's answers.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << text;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Every test starts from a reference run that reads no hints. Its masked PDF and the hint file it
// leaves are what later runs must reproduce.
class FontHints : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        order_ = Write("order.json", Expected("all_first.json"));
        // fontconfig alone: no hints read; the file it leaves holds fontconfig's
        // answers (for this cache folder, which is part of the environment).
        const TResult reference = Run("pdf " + Quote(order_) + " -o " + Quote(dir_ / "reference.pdf"), "",
                                      "LK63_FONT_HINTS=0 " + CacheIn("cache"));
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_EQ(reference.status, 0) << reference.err;
        reference_ = Masked(ReadFile(dir_ / "reference.pdf"));
        answers_ = ReadFile(HintFile());
        // The hint states below edit the answers by this file's path, so the answers must name it.
        ASSERT_NE(answers_.find("LiberationSans-Regular.ttf"), std::string::npos) << answers_;
    }

    // Gives an environment assignment ending in a space, meant to be prefixed to the environment
    // string passed to Run. The default folder "cache" matches HintFile's default.
    std::string CacheIn(const std::string& folder) const {
        return "XDG_CACHE_HOME=" + Quote(dir_ / folder) + " ";
    }
    fs::path HintFile(const std::string& folder = "cache") const { return dir_ / folder / "lk63-order" / "font-hints"; }

    // What the folder holds besides `expected`: temporary files left over.
    static std::vector<std::string> Others(const fs::path& folder, const std::vector<std::string>& expected) {
        std::vector<std::string> others;
        // A folder that was never made yields no names, so a run that writes no cache passes. Only
        // direct entries are listed.
        if (!fs::exists(folder)) return others;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) others.push_back(name);
        }
        return others;
    }

    fs::path order_;
    std::string reference_;
    std::string answers_;  // the hint file fontconfig's answers make
};

// Label names the case in the generated test name. Make turns answers_ into the hint file that is
// present before the run.
struct THintState {
    const char* Label;
    // The hint file before the run, made from fontconfig's answers; nullopt: none.
    std::optional<std::string> (*Make)(const std::string& answers);
};

// Lets gtest print a parameter by its label.
void PrintTo(const THintState& state, std::ostream* out) { *out << state.Label; }

// SavedQuestionnaire passes the reference PDF itself as the input, the last order form in the test
// body.
enum class TOrderFrom { File, StandardInput, SavedQuestionnaire };

struct TTarget {
    const char* Label;
    bool ToStandardOutput;
    TOrderFrom Order;
};

// Every hint state is combined with every target: 7 × 4 = 28 cases.
class FontHintStates : public FontHints, public ::testing::WithParamInterface<std::tuple<THintState, TTarget>> {};

TEST_P(FontHintStates, TheOutputIsFontconfigsAndTheFileHoldsItsAnswers) {
    const auto& [state, target] = GetParam();
    // The reference run left a hint file. It is removed first so that a state returning nullopt
    // really runs without one.
    fs::remove(HintFile());
    if (const std::optional<std::string> hints = state.Make(answers_))
        std::ofstream(HintFile(), std::ios::binary) << *hints;
    const std::string input = target.Order == TOrderFrom::StandardInput        ? "-"
                              : target.Order == TOrderFrom::SavedQuestionnaire ? Quote(dir_ / "reference.pdf")
                                                                                : Quote(order_);
    const std::string output = target.ToStandardOutput ? "-" : Quote(dir_ / "out.pdf");
    // Only an order read from standard input gets the order file's bytes as its input; the other
    // runs get none.
    const TResult r = Run("pdf " + input + " -o " + output,
                          target.Order == TOrderFrom::StandardInput ? ReadFile(order_) : "", CacheIn("cache"));
    ASSERT_EQ(r.status, 0) << r.err;
    // Stale, wrong or damaged hints must not produce any message.
    EXPECT_EQ(r.err, "");
    const std::string pdf = target.ToStandardOutput ? r.out : ReadFile(dir_ / "out.pdf");
    EXPECT_TRUE(Masked(pdf) == reference_) << "the output differs from fontconfig's";
    // Whatever the file held before, for example swapped paths or half a file, the run leaves
    // fontconfig's answers in it.
    EXPECT_EQ(ReadFile(HintFile()), answers_);
    // Besides its two files, the cache folder must hold nothing; a leftover temporary file fails
    // here.
    EXPECT_EQ(Others(HintFile().parent_path(), {"font-hints", "advances"}), std::vector<std::string>());
    EXPECT_EQ(Others(dir_, {"order.json", "reference.pdf", "cache", "out.pdf", "stdin.txt",
                            "stdout.txt", "stderr.txt"}),
              std::vector<std::string>());
}

// The answers must contain these paths, or Replaced fails the case.
const std::string kRegular = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const std::string kBold = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";

INSTANTIATE_TEST_SUITE_P(
    Cases, FontHintStates,
    ::testing::Combine(
        ::testing::Values(
            THintState{"no hint file", [](const std::string&) -> std::optional<std::string> { return std::nullopt; }},
            THintState{"fontconfig's answers", [](const std::string& a) -> std::optional<std::string> { return a; }},
            THintState{"Arial in another file",
                       [](const std::string& a) -> std::optional<std::string> {
                           // The regular face's path now points to DejaVu Sans, so the hints name
                           // a file other than the one fontconfig chooses.
                           return Replaced(a, kRegular, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
                       }},
            THintState{"bold and regular swapped",
                       [](const std::string& a) -> std::optional<std::string> {
                           // A swap through the placeholder "@": regular becomes @, bold becomes
                           // regular, then @ becomes bold. A file with regular at A and bold at B
                           // ends with bold at A and regular at B.
                           return Replaced(Replaced(Replaced(a, kRegular, "@"), kBold, kRegular), "@", kBold);
                       }},
            THintState{"a file that is gone",
                       [](const std::string& a) -> std::optional<std::string> {
                           // The path names a font file that does not exist.
                           return Replaced(a, kRegular, "/usr/share/fonts/no-such-font.ttf");
                       }},
            THintState{"no longer embeddable",
                       [](const std::string& a) -> std::optional<std::string> {
                           // The last field of the tab-separated Liberation Sans line goes from 1
                           // to 0.
                           return Replaced(a, "Liberation Sans\t1\n", "Liberation Sans\t0\n");
                       }},
            THintState{"damaged",
                       [](const std::string& a) -> std::optional<std::string> { return a.substr(0, a.size() / 2); }}),
        ::testing::Values(TTarget{"to a file", false, TOrderFrom::File},
                          TTarget{"to a pipe", true, TOrderFrom::File},
                          TTarget{"order on standard input, to a pipe", true, TOrderFrom::StandardInput},
                          TTarget{"order of a saved questionnaire, to a file", false,
                                  TOrderFrom::SavedQuestionnaire})),
    [](const auto& info) {
        // Both labels are joined and every character other than a letter or digit becomes an
        // underscore, since gtest names accept nothing else. For example, "damaged to a pipe"
        // becomes "damaged_to_a_pipe".
        std::string name = std::string(std::get<0>(info.param).Label) + " " + std::get<1>(info.param).Label;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(FontHints, AChangedConfigurationUnderTheSameNameIsFound) {
    // FONTCONFIG_FILE names the same file in both runs; its content changes.
    const fs::path config = dir_ / "fonts.conf";
    const std::string otherArial = OtherArialConfiguration();
    // This content only includes the system configuration, so a run with it should give the
    // reference output.
    const std::string system = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><include>/etc/fonts/fonts.conf</include></fontconfig>
)";
    const std::string environment = "FONTCONFIG_FILE=" + Quote(config) + " " + CacheIn("cache");
    // Uses EXPECT rather than ASSERT, because ASSERT needs a function that returns void and this
    // lambda returns the masked PDF.
    const auto save = [&](const std::string& content, const std::string& prefix) {
        std::ofstream(config, std::ios::binary) << content;
        const TResult r = Run("pdf " + Quote(order_) + " -o " + Quote(dir_ / "out.pdf"), "", prefix + environment);
        EXPECT_EQ(r.status, 0) << r.err;
        return Masked(ReadFile(dir_ / "out.pdf"));
    };
    // Without hints, the other Arial configuration gives the DejaVu output, and the hint file
    // written then names DejaVuSans.ttf.
    const std::string dejaVu = save(otherArial, "LK63_FONT_HINTS=0 ");
    ASSERT_NE(dejaVu, reference_) << "the configuration changes the output";
    EXPECT_NE(ReadFile(HintFile()).find("DejaVuSans.ttf"), std::string::npos);
    // Hints written under the other content are present, but the content now differs under the
    // same file name. The output must still be the reference output, and the DejaVu entry must
    // leave the file.
    EXPECT_TRUE(save(system, "") == reference_);
    EXPECT_EQ(ReadFile(HintFile()).find("DejaVuSans.ttf"), std::string::npos);
    // Two runs: the first finds hints made under the system content, the second finds hints
    // written by the first.
    EXPECT_TRUE(save(otherArial, "") == dejaVu);
    EXPECT_TRUE(save(otherArial, "") == dejaVu);
}

TEST_F(FontHints, EachFontConfigurationKeepsItsOwnHints) {
    const fs::path config = Write("other.conf", OtherArialConfiguration());
    const std::string other = "FONTCONFIG_FILE=" + Quote(config) + " ";
    // The default and the other configuration alternate twice each. The hint file must then keep
    // entries for both.
    for (const std::string& prefix : {std::string(), other, std::string(), other}) {
        const TResult r = Run("pdf " + Quote(order_) + " -o " + Quote(dir_ / "out.pdf"), "", prefix + CacheIn("cache"));
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const std::string hints = ReadFile(HintFile());
    EXPECT_NE(hints.find(kRegular), std::string::npos) << hints;
    EXPECT_NE(hints.find("DejaVuSans.ttf"), std::string::npos) << hints;
}

TEST_F(FontHints, WithoutACacheFolderTheRunIsTheSame) {
    struct TCase {
        const char* Label;
        std::string Prefix;
    };
    const fs::path notAFolder = Write("not-a-folder", "x");
    fs::create_directories(dir_ / "read-only");
    // As root, file permissions do not stop writes. The read-only case therefore drops to user and
    // group 65534 through setpriv.
    const std::string asNobody = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    // The test folder is opened to all users so the dropped user can still read the order file.
    fs::permissions(dir_, fs::perms::all, fs::perm_options::add);
    // The owner keeps full access while group and others may only list the folder, so a user other
    // than the owner cannot create anything in it.
    fs::permissions(dir_ / "read-only", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
    const TCase cases[] = {
        {"neither HOME nor XDG_CACHE_HOME", "env -u HOME -u XDG_CACHE_HOME "},
        {"a relative XDG_CACHE_HOME and no HOME", "env -u HOME XDG_CACHE_HOME=cache "},
        {"a file where the folder would be", "env XDG_CACHE_HOME=" + Quote(notAFolder) + " "},
        {"a folder the user may not write", "env XDG_CACHE_HOME=" + Quote(dir_ / "read-only") + " " + asNobody},
    };
    for (const TCase& c : cases) {
        // The output goes to standard output in these runs.
        fs::remove(dir_ / "out.pdf");
        const TResult r = Run("pdf " + Quote(order_) + " -o -", "", c.Prefix);
        ASSERT_EQ(r.status, 0) << c.Label << ": " << r.err;
        EXPECT_EQ(r.err, "") << c.Label;
        EXPECT_TRUE(Masked(r.out) == reference_) << c.Label;
    }
    // Nothing was created in the read-only folder, and the file standing where the cache folder
    // would be still holds its "x".
    EXPECT_TRUE(fs::is_empty(dir_ / "read-only"));
    EXPECT_EQ(ReadFile(notAFolder), "x");
}

// Each table line of an advance file changed by `change`, which gets its fields.
std::string EachTable(const std::string& text, void (*change)(std::vector<std::string>& fields)) {
    std::string changed;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        if (line.starts_with("table\t")) {
            std::vector<std::string> fields;
            for (std::size_t from = 0;;) {
                const std::size_t tab = line.find('\t', from);
                // A trailing tab gives an empty last field; when no tab is left, the rest of the
                // line is the last field.
                fields.push_back(line.substr(from, tab - from));
                if (tab == std::string::npos) break;
                from = tab + 1;
            }
            change(fields);
            line.clear();
            // The first field is "table", so each later field is preceded by one tab.
            for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
        }
        changed += line + '\n';
        start = end + 1;
    }
    return changed;
}

// Advances measured by earlier runs are used while their font files are as
// they were, and the output stays fontconfig's.
TEST_F(FontHints, AdvancesOfEarlierRunsAreUsedWhileTheirFontsStayTheSame) {
    const fs::path advances = HintFile().parent_path() / "advances";
    // The reference run in SetUp had hints turned off, so no advances file exists yet.
    ASSERT_FALSE(fs::exists(advances)) << "a run without what earlier runs remembered writes none";
    const auto save = [&](const std::string& prefix) {
        const TResult r = Run("pdf " + Quote(order_) + " -o " + Quote(dir_ / "out.pdf"), "", prefix + CacheIn("cache"));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return Masked(ReadFile(dir_ / "out.pdf"));
    };
    EXPECT_TRUE(save("") == reference_);
    const std::string measured = ReadFile(advances);
    EXPECT_NE(measured.find(kRegular), std::string::npos) << measured;
    EXPECT_NE(measured.find(kBold), std::string::npos) << measured;
    // A file replaced by a new one gets a new inode. The same inode after the second run shows the
    // advances file was left as it was.
    struct stat before {}, after {};
    ASSERT_EQ(::stat(advances.c_str(), &before), 0);
    EXPECT_TRUE(save("") == reference_) << "with the advances of the first run";
    ASSERT_EQ(::stat(advances.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "nothing new measured, nothing written";

    // Every advance made wider: a run takes them as they stand...
    const std::string wider = EachTable(measured, [](std::vector<std::string>& fields) {
        // The last field holds space-separated items with a colon; each value after a colon
        // becomes 999. For "65:556 66:667", the colon at 2 has its value at 3..5 replaced, the
        // search resumes at 6, and the colon at 9 then has 10..12 replaced.
        std::string items = fields.back();
        for (std::size_t colon = items.find(':'); colon != std::string::npos; colon = items.find(':', colon)) {
            const std::size_t end = std::min(items.find(' ', colon), items.size());
            items.replace(colon + 1, end - colon - 1, "999");
            colon += 4;
        }
        fields.back() = items;
    });
    std::ofstream(advances, std::ios::binary | std::ios::trunc) << wider;
    // The output differs from fontconfig's, so the widened advances were read instead of measured
    // again.
    EXPECT_FALSE(save("") == reference_) << "the remembered advances are used";
    // ...but not when the font files differ from those they were measured in,
    // nor in a run told to leave out what earlier runs remembered.
    std::ofstream(advances, std::ios::binary | std::ios::trunc)
        << EachTable(wider, [](std::vector<std::string>& fields) { fields[6] = "1"; });
    EXPECT_TRUE(save("") == reference_) << "files of another size";
    std::ofstream(advances, std::ios::binary | std::ios::trunc) << wider;
    // With hints off, the advances file is ignored even though it still holds the widened values.
    EXPECT_TRUE(save("LK63_FONT_HINTS=0 ") == reference_);
}

// Ctrl+C at any moment, also while the hint file is replaced: no temporary
// file stays, neither beside the output nor in the cache folder.
TEST_F(FontHints, CtrlCLeavesNoTemporaryFile) {
    // Outputs go to a folder of their own, so Others sees only what the interrupted runs leave
    // there.
    const fs::path out = dir_ / "signalled";
    fs::create_directories(out);
    // The strings are made before the lambda, so the char pointers handed to posix_spawn stay
    // valid for the call.
    const std::string cache = (dir_ / "cache").string();
    const std::string tool = tool_.string();
    const std::string orderPath = order_.string();
    const std::string outPath = (out / "out.pdf").string();
    const auto start = [&](const char* language) {
        // Another language is another environment: every run rewrites the file.
        std::vector<std::string> env = {"XDG_CACHE_HOME=" + cache, std::string("LANG=") + language};
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string_view entry(*e);
            if (!entry.starts_with("XDG_CACHE_HOME=") && !entry.starts_with("LANG=")) env.emplace_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = {tool, "pdf", orderPath, "-o", outPath};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        // The tool is spawned by its path without a PATH search, with no file actions and default
        // attributes.
        EXPECT_EQ(::posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
        return pid;
    };
    const auto wait = [](pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    };
    // How long one run takes here (sanitizers make it slow).
    const auto begin = std::chrono::steady_clock::now();
    // One uninterrupted run sets the time range for the signals and must succeed.
    ASSERT_EQ(wait(start("C")), 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);

    // A fixed seed gives the same sleep times on each run.
    std::mt19937 random(7);
    int signalled = 0;
    for (int i = 0; i < 40; ++i) {
        const pid_t pid = start(i % 2 ? "C" : "C.UTF-8");
        // The delay is drawn from 0 to the measured duration. The +1 keeps the modulus above zero
        // for a run shorter than a microsecond.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (whole.count() + 1)));
        ::kill(pid, SIGINT);
        const int status = wait(pid);
        // Each run either died of SIGINT or had already finished normally before the signal came.
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << status;
        signalled += WIFSIGNALED(status) ? 1 : 0;
        EXPECT_EQ(Others(out, {"out.pdf"}), std::vector<std::string>()) << "run " << i;
        EXPECT_EQ(Others(HintFile().parent_path(), {"font-hints", "advances"}), std::vector<std::string>())
            << "run " << i;
    }
    // With no run interrupted, the loop would have shown nothing about Ctrl+C.
    EXPECT_GT(signalled, 0) << "no run was interrupted";
}

}  // namespace
}  // namespace lk63::testing
