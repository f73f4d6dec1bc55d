#pragma once
// The fonts of a process, resolved once each. Loading fontconfig's
// configuration costs milliseconds at every start, before the first text can
// be measured; a program may instead start it on a thread of its own and go
// on with the files an earlier run found for the same keys (hints). fontconfig's answer stays the one that counts: a caller asks
// HintsHold before anything it made from a hint leaves the process, and
// starts over without hints when a hint was not fontconfig's answer.

#include "platform/fonts/font_file.h"
#include "platform/fonts/font_key.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace lk63::platform {

// The file fontconfig gave for a key in an earlier run.
struct TFontHint {
    TFontKey Key;
    TFontFile File;

    bool operator==(const TFontHint&) const = default;
};

class TFontResolver {
public:
    // fontconfig's answer for a key, and the loading of its configuration.
    using TMatch = std::function<std::optional<TFontFile>(const TFontKey&)>;
    using TLoad = std::function<void()>;

    explicit TFontResolver(TMatch match = MatchFontFile, TLoad load = LoadFontConfiguration);
    // Waits for the thread of StartAhead, which stops after the key it is on.
    ~TFontResolver();
    TFontResolver(const TFontResolver&) = delete;
    TFontResolver& operator=(const TFontResolver&) = delete;

    // Loads the configuration on a thread of its own, then looks up ahead
    // the keys of the hints, those already handed out first. Lookups that
    // need fontconfig wait for the configuration meanwhile. Once, before
    // Resolve; the thread does not take SIGINT, SIGTERM or SIGHUP.
    void StartAhead();

    // Resolve answers from these for their keys, whether or not fontconfig
    // has answered yet, so that the run does not depend on which thread was
    // first. Replaces earlier hints; a hint already handed out stays to be
    // checked.
    void UseHints(std::vector<TFontHint> hints);

    // The hint for the key, else fontconfig's answer (looked up now when not
    // yet known). Safe to call from any thread.
    std::optional<TFontFile> Resolve(const TFontKey& key);

    // Whether every hint Resolve handed out is fontconfig's answer for its
    // key: waits for those answers. True when no hint was handed out. Once a
    // hint turned out wrong it stays false.
    bool HintsHold();

    // fontconfig's answers to the keys Resolve was asked for, in the order
    // first asked: the hints of a later run. A key fontconfig has not yet
    // answered, or found no font for, is left out.
    std::vector<TFontHint> Answers() const;

    // Waits for a configuration being loaded ahead, then holds the lock every
    // fontconfig call of the platform layer takes, so that none of them loads
    // the configuration a second time meanwhile.
    std::unique_lock<std::mutex> ConfigurationLock();

private:
    std::optional<TFontFile> Answer(const TFontKey& key);
    void LookAhead();

    TMatch match_;
    TLoad load_;
    std::mutex fontconfig_;  // taken before lock_ where both are
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::unordered_map<TFontKey, std::optional<TFontFile>> answers_;
    std::vector<TFontKey> asked_;
    std::unordered_map<TFontKey, TFontFile> hints_;
    std::vector<TFontKey> hintOrder_;
    std::unordered_map<TFontKey, TFontFile> handedOut_;
    bool loading_ = false;
    bool stop_ = false;
    bool wrongHint_ = false;
    std::thread ahead_;
};

// The resolver of ResolveFontFile. Until a program calls StartAhead or
// UseHints on it, it looks each key up when first asked.
TFontResolver& SharedFontResolver();

}  // namespace lk63::platform
