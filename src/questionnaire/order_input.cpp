/*
 * Reads an order from an ORDER.json file, standard input or a saved questionnaire's PDF
 * attachment, checks it as strict JSON of the expected shape, and turns it into a TOrder. Its
 * choices then go through the questionnaire's own pick lists, row by row from the top. Each
 * refusal is a TOrderError whose TOrderFailure tells the caller what kind of input fault it was.
 * The usual order of calls is ReadOrderText, ParseOrder, ApplyChoices, then RequireComplete.
 * OrderJson and OrderJsonFrame write the order back from a complete questionnaire, splitting the
 * text around the note so a large note is never held twice.
 */
#include "questionnaire/order_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/io/echoed_text.h"
#include "platform/io/file_error.h"
#include "platform/io/pdf_attachment.h"
#include "questionnaire/json_string.h"
#include "questionnaire/quantity.h"

namespace lk63 {
namespace {

using nlohmann::json;

// A text of the input as a message shows it: in quotes, control characters escaped.
std::string Quoted(std::string_view s) { return "\"" + platform::EchoedText(s) + "\""; }

// Gives the row name plus its caption for messages, such as "row 1.3 (caption)".
std::string RowWithCaption(TRowRef row) {
    return "row " + RowName(row) + " (" + std::string(TQuestionnaire::Caption(row.Group, row.Row)) + ")";
}

// Rows are chosen top to bottom: the first row above `row` still open, if any.
std::optional<TRowRef> FirstUnchosenAbove(const TQuestionnaire& q, TRowRef row) {
    // Scans the breaker rows and then the accessory rows in display order, and stops as soon as it
    // reaches `row` itself. A row with no open row before it therefore gives nullopt. Example: for
    // 1.3, with 1.1 chosen and 1.2 open, it returns {Breaker, 1}.
    for (const TGroup group : {TGroup::Breaker, TGroup::Accessory}) {
        for (int r = 0; r < TQuestionnaire::RowCount(group); ++r) {
            if (group == row.Group && r == row.Row) return std::nullopt;
            if (q.Selection(group, r) < 0) return TRowRef{group, r};
        }
    }
    return std::nullopt;
}

// A missing key or a null value gives an empty text. Any other non-string throws BadOrder, the
// default failure.
std::string OptionalText(const json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return {};
    if (!it->is_string()) throw TOrderError(std::string("\"") + key + "\": expected a text");
    return it->get<std::string>();
}

// The same, taken out of the document: a note may hold megabytes.
std::string TakeText(json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return {};
    if (!it->is_string()) throw TOrderError(std::string("\"") + key + "\": expected a text");
    // Moves the string out, so the key's value in `doc` is emptied; read it only once, after every
    // other use.
    return std::move(it->get_ref<std::string&>());
}

// Only an unsigned number above LLONG_MAX fails; every other number passes. Example:
// 9223372036854775808 fails, while -1 and 5 pass.
bool FitsLongLong(const json& number) {
    return !number.is_number_unsigned() ||
           number.get<unsigned long long>() <= static_cast<unsigned long long>(LLONG_MAX);
}

// A whole number within the quantity bounds, as text ("007" stays "007").
std::string QuantityText(const json& doc) {
    // Missing or null gives "1", the same default as TOrder::Quantity.
    auto it = doc.find("quantity");
    if (it == doc.end() || it->is_null()) return "1";
    std::string text;
    long long value = 0;
    if (it->is_number_integer()) {
        // Past the range of long long the value would wrap around.
        value = FitsLongLong(*it) ? it->get<long long>() : -1;
        // The dumped integer becomes the text. A negative number keeps its value, so -3 is then
        // refused by the range check below.
        text = it->dump();
    } else if (it->is_string()) {
        text = it->get<std::string>();
        const char* end = text.data() + text.size();
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        // Only plain ASCII digits are accepted, so "", "+5", " 5" and "5.0" all become -1 and are
        // refused.
        if (!digits || std::from_chars(text.data(), end, value).ptr != end) value = -1;
    } else {
        throw TOrderError("\"quantity\": expected " + std::string(kQuantityRangeText));
    }
    // The message shows a string quoted and escaped, and a number bare.
    if (value < kMinQuantity || value > kMaxQuantity)
        throw TOrderError("\"quantity\": " + (it->is_string() ? Quoted(text) : text) +
                          " is not " + std::string(kQuantityRangeText));
    return text;
}

// An absent or null key gives no choices. An array may be shorter than the group, which leaves the
// rows after it for others to fill. Option numbers are not range-checked here; ApplyChoice does
// that against the row's option list.
std::vector<TOrderChoice> Choices(const json& doc, const char* key, TGroup group) {
    std::vector<TOrderChoice> out;
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return out;
    if (!it->is_array()) throw TOrderError(std::string("\"") + key + "\": expected an array");
    const auto rows = static_cast<std::size_t>(TQuestionnaire::RowCount(group));
    if (it->size() > rows)
        throw TOrderError(std::string("\"") + key + "\": " + std::to_string(it->size()) +
                          " entries, the group has " + std::to_string(rows) + " rows");
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& e = (*it)[i];
        if (e.is_number_integer()) {
            // A number too large for long long cannot be any option, so it is refused at once,
            // naming the row by its array position.
            if (!FitsLongLong(e))
                throw TOrderError("row " + RowName({group, static_cast<int>(i)}) + ": there is no option " + e.dump());
            out.emplace_back(e.get<long long>());
        } else if (e.is_string()) {
            out.emplace_back(e.get<std::string>());
        } else {
            throw TOrderError("row " + RowName({group, static_cast<int>(i)}) +
                              ": expected an option number or the option text");
        }
    }
    return out;
}

// The offered entries as "N "text"" items, N being the option number.
std::string OfferedList(const TOptionList& options, const std::vector<std::string>& offered) {
    // Items follow the order of `offered`, and each number is the index in the full option list.
    // Example: options ["A","B","C"] with offered ["C","A"] gives 2 "C", 0 "A". An offered text
    // with no matching option adds nothing.
    if (offered.empty()) return "nothing";
    std::string out;
    for (const std::string& text : offered) {
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i].Text != text) continue;
            if (!out.empty()) out += ", ";
            out += std::to_string(i) + " " + Quoted(text);
            break;
        }
    }
    return out;
}

// A choice is first turned into an option text through the full option list. That text is then
// looked up in the edit list, which holds what the row offers after the choices above it. CloseUp
// receives the index in the offered list, not in the option list. Example: with options
// ["A","B","C"] and offered ["C","A"], choice 2 means "C" and CloseUp gets 0.
void ApplyChoice(TQuestionnaire& q, TRowRef row, const TOrderChoice& choice) {
    const TOptionList& options = q.OptionList(row.Group, row.Row);
    const std::vector<std::string> offered = q.EditList(row.Group, row.Row);
    const std::string where = RowWithCaption(row);

    std::string text;
    std::string asGiven;
    if (const auto* n = std::get_if<long long>(&choice)) {
        asGiven = "option " + std::to_string(*n);
        if (*n < 0 || *n >= static_cast<long long>(options.size()))
            throw TOrderError(where + ": there is no " + asGiven + "; offered: " + OfferedList(options, offered),
                              TOrderFailure::RefusedChoice);
        text = options[static_cast<std::size_t>(*n)].Text;
        asGiven += " " + Quoted(text);
    } else {
        text = std::get<std::string>(choice);
        asGiven = Quoted(text);
        bool known = false;
        // Checks the whole option list rather than the offered one, so that an unknown text and a
        // known but unoffered one get different messages.
        for (const TOptionItem& o : options) known = known || o.Text == text;
        if (!known)
            throw TOrderError(where + ": unknown option " + asGiven + "; offered: " + OfferedList(options, offered),
                              TOrderFailure::RefusedChoice);
    }
    // An empty list usually means a row above is still open, and that row is named. If there is
    // none, the not-offered message below follows, with "offered: nothing".
    if (offered.empty()) {
        if (const std::optional<TRowRef> open = FirstUnchosenAbove(q, row))
            throw TOrderError(where + ": " + asGiven + " cannot be chosen while " + RowWithCaption(*open) +
                              " is not chosen",
                              TOrderFailure::RefusedChoice);
    }
    for (std::size_t i = 0; i < offered.size(); ++i) {
        if (offered[i] == text) {
            q.CloseUp(row.Group, row.Row, static_cast<int>(i), true);
            return;
        }
    }
    throw TOrderError(where + ": " + asGiven + " is not offered after the choices above; offered: " +
                          OfferedList(options, offered),
                      TOrderFailure::RefusedChoice);
}

// NotPdf and Damaged, and any value not listed here, map to DamagedPdf.
TOrderFailure OrderFailureOf(platform::TPdfReadFailure failure) {
    switch (failure) {
        case platform::TPdfReadFailure::NoAttachment:
            return TOrderFailure::NoOrder;
        case platform::TPdfReadFailure::AttachmentTooLarge:
            return TOrderFailure::OrderTooLarge;
        case platform::TPdfReadFailure::ReaderMissing:
            return TOrderFailure::Unreadable;
        case platform::TPdfReadFailure::NotPdf:
        case platform::TPdfReadFailure::Damaged:
            break;
    }
    return TOrderFailure::DamagedPdf;
}

}  // namespace

// The message goes through EchoedText, so input echoed in it cannot break the single line.
TOrderError::TOrderError(std::string_view message, TOrderFailure failure, int errorCode)
    : std::runtime_error(platform::EchoedText(message)), failure_(failure), errorCode_(errorCode) {}

// Takes "g.n" with g being 1 or 2 and n from 1 to the group's row count, with no leading zero.
// Example: "2.10" gives {Accessory, 9}. "1.03", "1.", "3.1" and "1.0" give nullopt, and "1.-3"
// parses to -3 and fails the range check.
std::optional<TRowRef> ParseRowRef(std::string_view text) {
    if (text.size() < 3 || text[1] != '.') return std::nullopt;
    const char g = text[0];
    if (g != '1' && g != '2') return std::nullopt;
    int n = 0;
    const char* first = text.data() + 2;
    const char* last = text.data() + text.size();
    if (*first == '0' || std::from_chars(first, last, n).ptr != last) return std::nullopt;
    const TGroup group = g == '1' ? TGroup::Breaker : TGroup::Accessory;
    if (n < 1 || n > TQuestionnaire::RowCount(group)) return std::nullopt;
    return TRowRef{group, n - 1};
}

std::string RowName(TRowRef row) {
    // The inverse of ParseRowRef: {Breaker, 2} gives "1.3".
    return std::string(row.Group == TGroup::Breaker ? "1." : "2.") + std::to_string(row.Row + 1);
}

TOrder ParseOrder(std::string_view text) {
    // The parser would take a NUL for the end of the input and ignore the rest.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw TOrderError("invalid JSON: a NUL byte at byte " + std::to_string(nul + 1), TOrderFailure::InvalidJson);
    // A key given twice would silently give the last value; refuse it.
    std::vector<std::set<std::string>> keys;
    // Keeps one key set per open object, pushed at its start and popped at its end. Objects nested
    // in arrays therefore get their own set, while sibling objects never share keys. Returning
    // true keeps every parsed value.
    const json::parser_callback_t refuseDuplicates = [&keys](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            keys.pop_back();
        } else if (event == json::parse_event_t::key && !keys.back().insert(parsed.get<std::string>()).second) {
            throw TOrderError("duplicate key " + Quoted(parsed.get<std::string>()), TOrderFailure::InvalidJson);
        }
        return true;
    };
    json doc;
    // A long note is read apart: the parser would hold it three times over.
    // Where the rest does not parse, the whole text is parsed for its error.
    std::optional<TTakenJsonText> note = TakeJsonText(text, "note");
    // The note was cut out of the text, and only the rest is parsed here.
    if (note) {
        try {
            doc = json::parse(note->Rest.begin(), note->Rest.end(), refuseDuplicates);
        } catch (const std::exception&) {
            // A throw inside the callback can leave the key stack unbalanced, so it is emptied
            // before the whole text is parsed again. That second parse also reports errors at
            // positions in the original text.
            keys.clear();
            note.reset();
        }
    }
    if (!note) {
        try {
            doc = json::parse(text.begin(), text.end(), refuseDuplicates);
        } catch (const json::exception& e) {  // a syntax error, or a number beyond any type
            // The library's text names the byte position; keep its first line only.
            std::string what = e.what();
            throw TOrderError("invalid JSON: " + what.substr(0, what.find('\n')), TOrderFailure::InvalidJson);
        }
    }
    // Valid JSON that is not an object is a BadOrder, not an InvalidJson.
    if (!doc.is_object()) throw TOrderError("expected a JSON object");
    static const char* const kKeys[] = {"format",      "organisation", "address",    "contact",
                                        "quantity",    "note",         "breaker",    "accessories",
                                        "description", "order_code",   "composition"};
    // Only top-level keys are checked. Nested objects cannot slip through, because Choices refuses
    // any entry that is neither a number nor a text.
    for (const auto& [key, value] : doc.items()) {
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known) throw TOrderError("unknown key " + Quoted(key));
    }
    if (const auto format = doc.find("format"); format != doc.end()) {
        // FitsLongLong comes before get<long long> so that a huge unsigned value cannot wrap to a
        // small one. Example: "format": 2 is accepted here and then refused as FutureFormat.
        if (!format->is_number_integer() || !FitsLongLong(*format) || format->get<long long>() < 1)
            throw TOrderError("\"format\": expected a version number such as " + std::to_string(kOrderFormat));
        if (format->get<long long>() > kOrderFormat)
            throw TOrderError("\"format\": the order is of version " + format->dump() +
                              ", newer than this program reads (" + std::to_string(kOrderFormat) + ")",
                              TOrderFailure::FutureFormat);
    }
    // Derived from the choices when the order was saved: for a reader of the
    // file, not for this program, which derives them again.
    OptionalText(doc, "description");
    // Called only for its type check; the text is discarded.
    OptionalText(doc, "order_code");
    if (const auto composition = doc.find("composition"); composition != doc.end() && !composition->is_null()) {
        bool texts = composition->is_array();
        // A value that is not an array iterates an empty array and leaves `texts` false.
        for (const json& line : texts ? *composition : json::array()) texts = texts && line.is_string();
        if (!texts) throw TOrderError("\"composition\": expected an array of texts");
    }
    TOrder order;
    order.Organisation = OptionalText(doc, "organisation");
    order.Address = OptionalText(doc, "address");
    order.Contact = OptionalText(doc, "contact");
    // The note comes from the cut-out text when it was taken apart, and is otherwise moved out of
    // the parsed document.
    order.Note = note ? std::move(note->Text) : TakeText(doc, "note");
    order.Quantity = QuantityText(doc);
    order.Breaker = Choices(doc, "breaker", TGroup::Breaker);
    order.Accessories = Choices(doc, "accessories", TGroup::Accessory);
    return order;
}

std::string ReadOrderText(const std::string& path) {
    // The name "-" reads standard input; messages then say "standard input".
    const bool standardInput = path == "-";
    const std::string name = standardInput ? std::string("standard input") : path;
    const auto refuse = [&](int code) {
        return TOrderError("cannot read " + platform::EchoedText(name) + ": " + platform::ErrnoText(code),
                           TOrderFailure::Unreadable, code);
    };
    const auto tooLarge = [&] {
        return TOrderError("cannot read " + platform::EchoedText(name) + ": larger than " +
                           std::to_string(kMaxOrderBytes >> 20) + " MiB, the most an ORDER.json may hold",
                           TOrderFailure::TooLarge);
    };
    // O_NOCTTY keeps a terminal path from becoming the controlling terminal, and O_CLOEXEC keeps
    // the descriptor out of child processes.
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) throw refuse(errno);
    // Closes the file on every exit, throws included. Standard input is borrowed, so it is never
    // closed.
    struct TClose {
        int Fd;
        bool Owned;
        ~TClose() {
            if (Owned) ::close(Fd);
        }
    } close{fd, !standardInput};

    struct stat status {};
    if (::fstat(fd, &status) != 0) throw refuse(errno);
    // A directory is refused up front with EISDIR, rather than left to fail later in read.
    if (S_ISDIR(status.st_mode)) throw refuse(EISDIR);
    // Only a regular file reports a size, so only it can be refused before any byte is read. A
    // file between 16 and 256 MiB is still read, and its first bytes decide which limit applies.
    if (S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) > kMaxQuestionnairePdfBytes)
        throw tooLarge();

    // Devices and pipes tell no size: read one byte past the limit at most.
    // A saved questionnaire may be larger than ORDER.json; what it is shows
    // in its first bytes.
    std::string text;
    // A file tells its size: the text grows once.
    if (S_ISREG(status.st_mode)) text.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[1 << 16];
    // This stays false until at least five bytes are in, so a shorter text is always treated as
    // JSON.
    const auto isPdf = [&text] { return text.compare(0, 5, "%PDF-") == 0; };
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw refuse(errno);
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // The loop reads at most one buffer past the limit. Example: a 20 MiB file not starting
        // with "%PDF-" stops just past 16 MiB with TooLarge.
        if (text.size() > (isPdf() ? kMaxQuestionnairePdfBytes : kMaxOrderBytes)) {
            if (isPdf())
                throw TOrderError("cannot read " + platform::EchoedText(name) + ": larger than " +
                                  std::to_string(kMaxQuestionnairePdfBytes >> 20) +
                                  " MiB, the most a saved questionnaire may hold",
                                  TOrderFailure::TooLarge);
            throw tooLarge();
        }
    }
    if (!isPdf()) return text;
    try {
        // Only the attachment's text is returned; the PDF bytes are discarded with `text`.
        return platform::ReadPdfAttachment(text, kOrderAttachment, kMaxAttachedOrderBytes);
    } catch (const platform::TPdfReadError& e) {
        // A missing reader is no fault of the file: "cannot access a needed shared library".
        const int errorCode = e.Failure() == platform::TPdfReadFailure::ReaderMissing ? ELIBACC : 0;
        throw TOrderError("cannot read the order of " + platform::EchoedText(name) + ": " + e.what(),
                          OrderFailureOf(e.Failure()), errorCode);
    }
}

TOrderJsonFrame OrderJsonFrame(TOrder order, const TQuestionnaire& q) {
    // ordered_json keeps the keys in insertion order, so the note always sits between "quantity"
    // and "breaker".
    nlohmann::ordered_json out;
    out["format"] = kOrderFormat;
    out["organisation"] = std::move(order.Organisation);
    out["address"] = std::move(order.Address);
    out["contact"] = std::move(order.Contact);
    out["quantity"] = std::move(order.Quantity);
    // The note is put in its place afterwards, quoted faster than the writer would.
    out["note"] = std::string();
    for (const auto& [key, group] : {std::pair{"breaker", TGroup::Breaker}, std::pair{"accessories", TGroup::Accessory}}) {
        nlohmann::ordered_json choices = nlohmann::ordered_json::array();
        for (int row = 0; row < TQuestionnaire::RowCount(group); ++row) {
            const int chosen = q.Selection(group, row);
            // Every row must hold a selection; the choices are written as option texts, never as
            // numbers.
            if (chosen < 0) throw std::logic_error("an order is written of a complete questionnaire only");
            choices.push_back(q.OptionList(group, row)[static_cast<std::size_t>(chosen)].Text);
        }
        out[key] = std::move(choices);
    }
    const TDerivedTexts& texts = q.Texts();
    out["description"] = texts.Description;
    out["order_code"] = texts.OrderCode;
    out["composition"] = texts.Composition;
    // Texts that are not well-formed UTF-8 are kept, their bad bytes as U+FFFD.
    std::string text = out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The first line that starts with this key is the note's: no text value
    // holds a line break of its own.
    static constexpr std::string_view kNoteLine = "\n  \"note\": \"\"";
    // At this indent, the match can only be the top-level "note" key holding its empty
    // placeholder.
    const std::size_t at = text.find(kNoteLine);
    if (at == std::string::npos) throw std::logic_error("the order's JSON has no note");
    // `quotes` is the position of the placeholder's two quote characters. Before ends just before
    // them, and After starts just past them, typically with ",\n  \"breaker\"", plus a final
    // newline that dump does not add.
    const std::size_t quotes = at + kNoteLine.size() - 2;
    TOrderJsonFrame frame;
    frame.After = text.substr(quotes + 2) + '\n';
    text.resize(quotes);
    frame.Before = std::move(text);
    return frame;
}

std::string OrderJson(TOrder order, const TQuestionnaire& q) {
    // Moved out first, so the order copied into OrderJsonFrame does not carry the note as well.
    const std::string note = std::move(order.Note);
    const TOrderJsonFrame frame = OrderJsonFrame(std::move(order), q);
    std::string text;
    // Reserving the exact final size means the text never reallocates while the note is appended.
    text.reserve(frame.Before.size() + JsonStringSize(note) + frame.After.size());
    text += frame.Before;
    WriteJsonString(note, [&text](std::string_view piece) { text += piece; });
    text += frame.After;
    text.shrink_to_fit();  // kept until the document is written
    return text;
}

// Rows get their choices strictly top to bottom, because a row's offer depends on the rows above
// it. The first refused choice throws and leaves the earlier rows applied.
void ApplyChoices(TQuestionnaire& q, const TOrder& order, std::optional<TRowRef> stopAt) {
    auto apply = [&](TGroup group, const std::vector<TOrderChoice>& choices) {
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const TRowRef row{group, static_cast<int>(i)};
            // Reaching `stopAt` ends the current group's loop only. Rows in a later group are cut
            // by the group comparison instead.
            if (stopAt && (row.Group > stopAt->Group ||
                           (row.Group == stopAt->Group && row.Row >= stopAt->Row)))
                return;
            ApplyChoice(q, row, choices[i]);
        }
    };
    apply(TGroup::Breaker, order.Breaker);
    apply(TGroup::Accessory, order.Accessories);
}

std::vector<std::string> OfferedOptions(TQuestionnaire& q, TRowRef row) {
    std::vector<std::string> offered = q.EditList(row.Group, row.Row);
    // An empty offer is an Incomplete failure. It names the open row above when there is one, and
    // otherwise blames the choices above.
    if (offered.empty()) {
        const std::optional<TRowRef> open = FirstUnchosenAbove(q, row);
        throw TOrderError(RowWithCaption(row) + " offers nothing" +
                          (open ? " while " + RowWithCaption(*open) + " is not chosen" : " after the choices above"),
                          TOrderFailure::Incomplete);
    }
    return offered;
}

// Throws for the first unchosen row in display order, so only one row is named even when several
// are open.
void RequireComplete(const TQuestionnaire& q) {
    for (TGroup group : {TGroup::Breaker, TGroup::Accessory}) {
        for (int r = 0; r < TQuestionnaire::RowCount(group); ++r) {
            if (q.Selection(group, r) < 0)
                throw TOrderError("the questionnaire is incomplete: " + RowWithCaption({group, r}) + " is not chosen",
                                  TOrderFailure::Incomplete);
        }
    }
}

}  // namespace lk63
