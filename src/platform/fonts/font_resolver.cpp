/*
 * Answers font lookups from hints, from a cache of fontconfig's answers, or from fontconfig
 * itself, with a look-ahead thread that loads the configuration and then resolves keys ahead of
 * need. lock_ guards the maps and flags, fontconfig_ serialises load_ and every match_ call, and
 * changed_ wakes those waiting for loading_ to clear. A hint that Resolve hands out is recorded in
 * handedOut_, so the thread resolves it first and HintsHold can later compare it with fontconfig's
 * answer. Answers lists fontconfig's answers in the order the keys were first asked, ready to be
 * kept as the next run's hints.
 */
#include "platform/fonts/font_resolver.h"

#include "platform/io/temporary_files.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace lk63::platform {

TFontResolver::TFontResolver(TMatch match, TLoad load) : match_(std::move(match)), load_(std::move(load)) {}

// stop_ is set under the lock, so the thread stops at its next look-up; join still waits for a
// load or match already running.
TFontResolver::~TFontResolver() {
    {
        const std::lock_guard guard(lock_);
        stop_ = true;
    }
    if (ahead_.joinable()) ahead_.join();
}

// A second call does nothing while the thread exists. loading_ is set before the thread starts, so
// a lookup made before the load begins waits in ConfigurationLock instead of matching with no
// configuration.
void TFontResolver::StartAhead() {
    {
        const std::lock_guard guard(lock_);
        if (ahead_.joinable()) return;
        loading_ = true;
    }
    // Those signals remove temporary files; they must reach the threads that
    // defer them while a file is made, never this one.
    const TSignalDeferral deferred;
    try {
        ahead_ = std::thread([this] { LookAhead(); });
    } catch (const std::system_error&) {
        // No thread to be had: each lookup loads what it needs when it needs it.
        const std::lock_guard guard(lock_);
        loading_ = false;
    }
}

// Replaces any earlier hints; for a key given twice the first wins, and hintOrder_ keeps the order
// of first appearance.
void TFontResolver::UseHints(std::vector<TFontHint> hints) {
    const std::lock_guard guard(lock_);
    hints_.clear();
    hintOrder_.clear();
    for (TFontHint& hint : hints) {
        if (hints_.emplace(hint.Key, std::move(hint.File)).second) hintOrder_.push_back(std::move(hint.Key));
    }
    changed_.notify_all();
}

std::optional<TFontFile> TFontResolver::Resolve(const TFontKey& key) {
    {
        const std::lock_guard guard(lock_);
        if (std::find(asked_.begin(), asked_.end(), key) == asked_.end()) asked_.push_back(key);
        // A hint answers even where fontconfig already has: what the run
        // makes does not depend on which thread was first.
        if (const auto hint = hints_.find(key); hint != hints_.end()) {
            // emplace keeps the first value handed out for a key.
            handedOut_.emplace(key, hint->second);
            changed_.notify_all();  // the thread looks this one up next
            return hint->second;
        }
        if (const auto known = answers_.find(key); known != answers_.end()) return known->second;
    }
    return Answer(key);
}

std::optional<TFontFile> TFontResolver::Answer(const TFontKey& key) {
    // The answers are checked again under the configuration lock, so when two callers ask for the
    // same key, match_ runs once and the second caller finds the first one's answer.
    const std::unique_lock configuration = ConfigurationLock();
    {
        const std::lock_guard guard(lock_);
        if (const auto known = answers_.find(key); known != answers_.end()) return known->second;
    }
    std::optional<TFontFile> answer = match_(key);
    const std::lock_guard guard(lock_);
    // A nullopt answer is cached too, so a key with no font is not looked up again.
    answers_.emplace(key, answer);
    changed_.notify_all();
    return answer;
}

// wrongHint_ sticks: once any handed-out hint has differed from fontconfig's answer, every later
// call returns false.
bool TFontResolver::HintsHold() {
    std::vector<std::pair<TFontKey, TFontFile>> given;
    {
        const std::lock_guard guard(lock_);
        if (wrongHint_) return false;
        given.assign(handedOut_.begin(), handedOut_.end());
    }
    bool hold = true;
    for (const auto& [key, hint] : given) {
        const std::optional<TFontFile> answer = Answer(key);
        hold = hold && answer && *answer == hint;
    }
    const std::lock_guard guard(lock_);
    wrongHint_ = wrongHint_ || !hold;
    return !wrongHint_;
}

// Only keys answered with a file are listed; unanswered keys and nullopt answers are left out.
std::vector<TFontHint> TFontResolver::Answers() const {
    const std::lock_guard guard(lock_);
    std::vector<TFontHint> answers;
    for (const TFontKey& key : asked_) {
        const auto known = answers_.find(key);
        if (known != answers_.end() && known->second) answers.push_back({key, *known->second});
    }
    return answers;
}

std::unique_lock<std::mutex> TFontResolver::ConfigurationLock() {
    {
        std::unique_lock guard(lock_);
        changed_.wait(guard, [this] { return !loading_; });
    }
    return std::unique_lock(fontconfig_);
}

void TFontResolver::LookAhead() {
    try {
        // fontconfig_ is held for the whole load, so no match_ runs meanwhile; a failed load is
        // swallowed, and loading_ is cleared all the same.
        const std::lock_guard configuration(fontconfig_);
        load_();
    } catch (...) {
        // Whoever asks next loads it, and meets the failure itself.
    }
    {
        const std::lock_guard guard(lock_);
        loading_ = false;
    }
    changed_.notify_all();

    while (true) {
        std::optional<TFontKey> next;
        {
            const std::lock_guard guard(lock_);
            if (stop_) return;
            const auto unanswered = [this](const TFontKey& key) { return !answers_.contains(key); };
            // Keys whose hints callers already used come first, then the remaining hints in the
            // order they were given.
            for (const auto& [key, hint] : handedOut_) {
                if (unanswered(key)) {
                    next = key;
                    break;
                }
            }
            if (!next) {
                const auto found = std::find_if(hintOrder_.begin(), hintOrder_.end(), unanswered);
                if (found != hintOrder_.end()) next = *found;
            }
        }
        // The thread ends once everything known is answered; a hint given afterwards is looked up
        // only when it is asked for.
        if (!next) return;
        try {
            Answer(*next);
        } catch (...) {
            return;  // the caller that needs this answer looks it up itself
        }
    }
}

// A function-local static is built on first use, with its initialisation thread-safe, and its
// destructor stops the thread at exit.
TFontResolver& SharedFontResolver() {
    static TFontResolver resolver;
    return resolver;
}

}  // namespace lk63::platform
