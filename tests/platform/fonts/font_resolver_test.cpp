/*
 * Checks TFontResolver against a fake fontconfig whose configuration load blocks until the test
 * releases it, so each test can tell apart what the resolver answers from hints alone and what it
 * answers once fontconfig is ready. Most tests hand the fake's Match and Load callbacks to a
 * resolver, call StartAhead and UseHints, resolve keys, then call Release and look at HintsHold,
 * Answers and the fake's lookup counts. The fake counts every lookup under a lock and fails the
 * test if Match runs before Load has returned. The last test uses the default-constructed resolver
 * with the system's fontconfig.
 */
#include "platform/fonts/font_resolver.h"

#include "platform/fonts/font_key_print.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace lk63::platform {
namespace {

const TFontKey kArial{"Arial", false, false};
const TFontKey kArialBold{"Arial", true, false};
const TFontKey kNoFont{"Nothing", false, false};
// The paths are never opened: only the fake's Match returns these files, so they need not exist on
// disk.
const TFontFile kRegularFile{"/fonts/LiberationSans-Regular.ttf", 0, "Liberation Sans", true};
const TFontFile kBoldFile{"/fonts/LiberationSans-Bold.ttf", 0, "Liberation Sans", true};
const TFontFile kOtherFile{"/fonts/DejaVuSans.ttf", 0, "DejaVu Sans", true};

// fontconfig as the tests set it up: fixed answers, a count of lookups, and
// a configuration that loads only when the test lets it.
class TFakeFontconfig {
public:
    // The shared future lets the Load callback wait on the promise that Release later sets.
    TFakeFontconfig() : released_(release_.get_future().share()) {}

    TFontResolver::TMatch Match() {
        return [this](const TFontKey& key) -> std::optional<TFontFile> {
            // Fails the test if the resolver asks fontconfig before its Load callback has
            // returned; loaded_ is atomic, so it is read here without the lock.
            EXPECT_TRUE(loaded_) << "looked up before the configuration was loaded";
            const std::lock_guard guard(lock_);
            // Counts lookups by family plus " bold", so the italic flag is not counted apart; a
            // resolved key counted twice means the resolver did not cache it.
            ++lookups_[key.Family + (key.Bold ? " bold" : "")];
            if (key == kArial) return kRegularFile;
            if (key == kArialBold) return kBoldFile;
            return std::nullopt;
        };
    }
    TFontResolver::TLoad Load() {
        return [this] {
            // Blocks the resolver's loading until the test calls Release.
            released_.wait();
            loaded_ = true;
        };
    }
    // A promise's value can be set only once, so each test calls Release at most once.
    void Release() { release_.set_value(); }
    int Lookups(const std::string& name) {
        const std::lock_guard guard(lock_);
        // operator[] inserts a zero count for a name never looked up, so such a name reads 0.
        return lookups_[name];
    }

private:
    std::promise<void> release_;
    std::shared_future<void> released_;
    std::atomic<bool> loaded_{false};
    std::mutex lock_;
    std::map<std::string, int> lookups_;
};

TEST(FontResolver, WithoutHintsEachKeyIsLookedUpOnce) {
    TFakeFontconfig fontconfig;
    fontconfig.Release();
    TFontResolver resolver(fontconfig.Match(), fontconfig.Load());
    resolver.StartAhead();
    EXPECT_EQ(resolver.Resolve(kArial), kRegularFile);
    EXPECT_EQ(resolver.Resolve(kArial), kRegularFile);
    EXPECT_EQ(resolver.Resolve(kNoFont), std::nullopt);
    EXPECT_EQ(resolver.Resolve(kNoFont), std::nullopt);
    // A second Resolve of either key, found or not, reaches fontconfig no more.
    EXPECT_EQ(fontconfig.Lookups("Arial"), 1);
    EXPECT_EQ(fontconfig.Lookups("Nothing"), 1);
    EXPECT_TRUE(resolver.HintsHold()) << "no hint was handed out";
}

TEST(FontResolver, HintsAnswerWhileTheConfigurationLoads) {
    TFakeFontconfig fontconfig;
    TFontResolver resolver(fontconfig.Match(), fontconfig.Load());
    resolver.StartAhead();
    // Only now does Load return, after both keys were resolved from hints.
    resolver.UseHints({{kArial, kRegularFile}, {kArialBold, kBoldFile}});
    // The configuration is held back: only hints can answer.
    EXPECT_EQ(resolver.Resolve(kArialBold), kBoldFile);
    EXPECT_EQ(resolver.Resolve(kArial), kRegularFile);
    fontconfig.Release();
    EXPECT_TRUE(resolver.HintsHold());
    // Answers follow the order of the Resolve calls, bold before regular, not the order of the
    // hints.
    EXPECT_EQ(resolver.Answers(), (std::vector<TFontHint>{{kArialBold, kBoldFile}, {kArial, kRegularFile}}))
        << "in the order first asked";
}

TEST(FontResolver, AKeyWithoutHintWaitsForTheConfiguration) {
    TFakeFontconfig fontconfig;
    TFontResolver resolver(fontconfig.Match(), fontconfig.Load());
    resolver.StartAhead();
    resolver.UseHints({{kArial, kRegularFile}});
    std::future<std::optional<TFontFile>> bold =
        std::async(std::launch::async, [&] { return resolver.Resolve(kArialBold); });
    // Still running after 50 ms shows the unhinted key is blocked on the held-back configuration.
    EXPECT_EQ(bold.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    fontconfig.Release();
    EXPECT_EQ(bold.get(), kBoldFile);
}

struct TWrongHint {
    const char* Label;
    TFontKey Key;
    TFontFile Hint;
};

// Lets gtest show a case by its label in test names and failure messages.
void PrintTo(const TWrongHint& c, std::ostream* out) { *out << c.Label; }

class WrongFontHintTest : public testing::TestWithParam<TWrongHint> {};

TEST_P(WrongFontHintTest, IsFoundAndStaysFound) {
    const TWrongHint& c = GetParam();
    TFakeFontconfig fontconfig;
    TFontResolver resolver(fontconfig.Match(), fontconfig.Load());
    resolver.StartAhead();
    resolver.UseHints({{kArialBold, kBoldFile}, {c.Key, c.Hint}});
    EXPECT_EQ(resolver.Resolve(kArialBold), kBoldFile);
    // The hint is given out before fontconfig can disagree with it.
    EXPECT_EQ(resolver.Resolve(c.Key), c.Hint) << "handed out before fontconfig answered";
    fontconfig.Release();
    EXPECT_FALSE(resolver.HintsHold());
    // Once a hint is handed out, the key keeps that answer for the rest of the run even after
    // fontconfig disagrees.
    EXPECT_EQ(resolver.Resolve(c.Key), c.Hint) << "the run goes on as it began";
    EXPECT_FALSE(resolver.HintsHold());
    // For the next run: fontconfig's answers, never the wrong hint.
    std::vector<TFontHint> expected{{kArialBold, kBoldFile}};
    // Only a key that fontconfig finds gets an answer; kNoFont finds nothing, so that case leaves
    // only the bold entry.
    if (c.Key == kArial) expected.push_back({kArial, kRegularFile});
    EXPECT_EQ(resolver.Answers(), expected);
}

// Takes the file by value and returns the changed copy, so the constants stay as declared.
TFontFile With(TFontFile file, void (*change)(TFontFile&)) {
    change(file);
    return file;
}

// Each case hints a file that differs from fontconfig's answer in one field, or hints a key
// fontconfig cannot find.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongFontHintTest,
    testing::Values(TWrongHint{"another file", kArial, kOtherFile},
                    TWrongHint{"another face of the file", kArial, With(kRegularFile, [](TFontFile& f) { f.Index = 1; })},
                    TWrongHint{"another family found", kArial,
                               With(kRegularFile, [](TFontFile& f) { f.Family = "Arimo"; })},
                    TWrongHint{"no longer embeddable", kArial,
                               With(kRegularFile, [](TFontFile& f) { f.Embeddable = false; })},
                    TWrongHint{"no font at all now", kNoFont, kOtherFile}));

TEST(FontResolver, HintsNotHandedOutAreNotChecked) {
    TFakeFontconfig fontconfig;
    fontconfig.Release();
    TFontResolver resolver(fontconfig.Match(), fontconfig.Load());
    // Without StartAhead and without any Resolve, no hint is handed out, so even a wrong hint is
    // not looked up.
    resolver.UseHints({{kArial, kOtherFile}});
    EXPECT_TRUE(resolver.HintsHold());
    EXPECT_EQ(fontconfig.Lookups("Arial"), 0);
}

TEST(FontResolver, TheConfigurationLockWaitsForTheLoad) {
    TFakeFontconfig fontconfig;
    TFontResolver resolver(fontconfig.Match(), fontconfig.Load());
    resolver.StartAhead();
    std::atomic<bool> locked{false};
    std::thread user([&] {
        // Taking the lock must block while the configuration is still loading.
        const std::unique_lock configuration = resolver.ConfigurationLock();
        locked = true;
    });
    // A 50 ms pause gives the thread time to take the lock if it were not blocked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(locked);
    fontconfig.Release();
    user.join();
    EXPECT_TRUE(locked);
}

TEST(FontResolver, LooksUpTheHintsAheadAndStopsWhenDestroyed) {
    TFakeFontconfig fontconfig;
    {
        TFontResolver resolver(fontconfig.Match(), fontconfig.Load());
        resolver.StartAhead();
        resolver.UseHints({{kArial, kRegularFile}, {kArialBold, kBoldFile}});
        fontconfig.Release();
        // Without any Resolve, the thread has looked both up.
        for (int i = 0; i < 500 && fontconfig.Lookups("Arial bold") == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(fontconfig.Lookups("Arial"), 1);
        EXPECT_EQ(fontconfig.Lookups("Arial bold"), 1);
        EXPECT_TRUE(resolver.Answers().empty()) << "nothing was asked";
    }
    TFakeFontconfig late;
    // Declared outside the scope so that it can release the configuration while the resolver's
    // destructor is waiting for it.
    std::thread release;
    {
        // Destroyed while its configuration still loads: waits for it, then stops.
        TFontResolver resolver(late.Match(), late.Load());
        resolver.StartAhead();
        resolver.UseHints({{kArial, kRegularFile}});
        release = std::thread([&late] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            late.Release();
        });
    }
    release.join();
    // After waiting for the load, the destructor stops without looking up the hint it had been
    // given.
    EXPECT_EQ(late.Lookups("Arial"), 0);
}

TEST(FontResolver, ResolvesFromManyThreadsAlike) {
    TFakeFontconfig fontconfig;
    TFontResolver resolver(fontconfig.Match(), fontconfig.Load());
    resolver.StartAhead();
    resolver.UseHints({{kArial, kRegularFile}});
    std::vector<std::future<bool>> results;
    for (int i = 0; i < 8; ++i)
        results.push_back(std::async(std::launch::async, [&resolver, i] {
            // Odd threads ask the hinted regular face, even ones the unhinted bold face, which
            // must wait for the configuration.
            const TFontKey& key = i % 2 ? kArial : kArialBold;
            return resolver.Resolve(key) == (i % 2 ? kRegularFile : kBoldFile);
        }));
    fontconfig.Release();
    for (auto& result : results) EXPECT_TRUE(result.get());
    EXPECT_TRUE(resolver.HintsHold());
    // Four threads asked for bold at once, yet fontconfig was asked only once.
    EXPECT_EQ(fontconfig.Lookups("Arial bold"), 1);
}

// The real fontconfig behind the shared resolver: a hint for another file is
// handed out and then found wrong.
TEST(FontResolver, WithTheSystemsFontconfig) {
    const std::optional<TFontFile> arial = MatchFontFile(kArial);
    ASSERT_TRUE(arial);
    TFontResolver resolver;
    resolver.StartAhead();
    TFontFile other = *arial;
    // Changing the path makes the bold hint name a different file from fontconfig's answer.
    other.Path += ".elsewhere";
    resolver.UseHints({{kArialBold, other}, {kArial, *arial}});
    EXPECT_EQ(resolver.Resolve(kArial), arial);
    EXPECT_TRUE(resolver.HintsHold());
    EXPECT_EQ(resolver.Resolve(kArialBold), other);
    EXPECT_FALSE(resolver.HintsHold());
    // The bold entry holds fontconfig's real match, not the handed-out hint.
    EXPECT_EQ(resolver.Answers(), (std::vector<TFontHint>{{kArial, *arial}, {kArialBold, *MatchFontFile(kArialBold)}}));
}

}  // namespace
}  // namespace lk63::platform
