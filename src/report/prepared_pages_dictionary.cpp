/*
 * Hands out short aliases for source objects and maps each alias back to its source. aliases_
 * gives an index into sources_, which holds the source name and object. UniqueAlias reads the
 * numbers taken per prefix, which NumbersOf gathers from aliases_ the first time a prefix is asked
 * for and Add keeps up to date afterwards.
 */
#include "report/prepared_pages_dictionary.h"

#include <charconv>

#include "report/band.h"

namespace lk63 {

// Only an ASCII capital is lowered. TrpMemoView gives "m", and a class named just Trp gives "o".
std::string TrpDictionary::PrefixOf(const TrpComponent& object) {
    if (object.Is(TrpKind::Band)) return "b";
    std::string_view name = object.ClassName();
    if (name.starts_with("Trp")) name.remove_prefix(3);
    if (name.empty()) return "o";
    const char c = name.front();
    return std::string(1, (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
}

namespace {

// The number of `alias` as UniqueAlias writes it after `prefix`; 0 for none.
long NumberAfter(std::string_view alias, std::string_view prefix) {
    // Leading zeros, missing digits and trailing text give 0. With prefix "m", "m12" gives 12,
    // while "m012" and "m12x" give 0.
    if (!alias.starts_with(prefix)) return 0;
    const std::string_view digits = alias.substr(prefix.size());
    if (digits.empty() || digits.front() == '0') return 0;
    long n = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return r.ec == std::errc{} && r.ptr == digits.data() + digits.size() && n > 0 ? n : 0;
}

}  // namespace

const std::set<long>& TrpDictionary::NumbersOf(std::string_view prefix) const {
    const auto it = numbers_.find(prefix);
    if (it != numbers_.end()) return it->second;
    std::set<long>& numbers = numbers_[std::string(prefix)];
    for (const auto& [alias, index] : aliases_)
        if (const long n = NumberAfter(alias, prefix)) numbers.insert(n);
    return numbers;
}

// Example: with m2 and m3 taken, n halves from 10000 down to 2, which is taken, then counts up
// past 3 to give "m4". With no numbers taken it reaches 1 and gives "m1".
std::string TrpDictionary::UniqueAlias(std::string_view prefix) const {
    const std::set<long>& numbers = NumbersOf(prefix);
    const auto taken = [&numbers](long n) { return numbers.count(n) != 0; };
    long n = 10000;
    while (n > 1 && !taken(n)) n /= 2;
    while (taken(n)) ++n;
    return std::string(prefix) + std::to_string(n);
}

// A re-added alias points to the new entry, and the old entry stays in sources_.
void TrpDictionary::Add(std::string alias, std::string sourceName, TrpComponent* source) {
    for (auto& [prefix, numbers] : numbers_)
        if (const long n = NumberAfter(alias, prefix)) numbers.insert(n);
    aliases_[std::move(alias)] = sources_.size();
    sources_.emplace_back(std::move(sourceName), source);
}

TrpComponent* TrpDictionary::Source(std::string_view alias) const {
    const auto it = aliases_.find(alias);
    return it == aliases_.end() ? nullptr : sources_[it->second].second;
}

bool TrpDictionary::Contains(std::string_view alias) const { return aliases_.find(alias) != aliases_.end(); }

void TrpDictionary::Clear() {
    aliases_.clear();
    sources_.clear();
    numbers_.clear();
}

}  // namespace lk63
