/*
 * Checks that TDeflatePieces, fed its input piece by piece, gives the same bytes as deflating the
 * whole input at once with Deflate at the same level. The input is cut into pieces, each piece is
 * passed to Add, and Finish returns a future whose string is awaited through the background work
 * process. Restart clears the packer between inputs, and out-of-range levels are rejected when it
 * is built.
 */
#include "platform/io/deflate_pieces.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/background_work.h"
#include "platform/io/deflate.h"

namespace lk63::platform {
namespace {

// A repetitive page content stream, so deflate finds many matches.
std::string PageContent(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i)
        text += "BT /F0 8.00 Tf 1 0 0 1 " + std::to_string(40 + i % 7) + ".25 700.50 Tm <0033004A> Tj ET\r\n";
    return text;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    // A fixed seed gives the same bytes on every run.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The input cut at `cuts` (piece lengths, repeated to the end).
std::vector<std::string> Cut(const std::string& input, const std::vector<std::size_t>& cuts) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    // The cut lengths repeat in turn, and the last piece is shortened to what remains: 10 bytes
    // cut at {3, 4} give pieces of 3, 4 and 3. An empty input gives no pieces.
    for (std::size_t k = 0; at < input.size(); ++k) {
        const std::size_t n = std::min(cuts[k % cuts.size()], input.size() - at);
        pieces.push_back(input.substr(at, n));
        at += n;
    }
    return pieces;
}

// The PDF is the same file whether a page was deflated at once or while it
// was written: the bytes must be Deflate's, however the pieces were cut.
TEST(DeflatePieces, GivesTheBytesOfDeflatingAllAtOnce) {
    struct TCase {
        const char* Label;
        std::string Input;
        std::vector<std::size_t> Cuts;
    };
    const TCase cases[] = {
        {"nothing", "", {1}},
        {"one byte", "q", {1}},
        {"a page in 4 KiB pieces", PageContent(400), {4096}},
        {"a page byte by byte and in odd pieces", PageContent(60), {1, 7, 300, 2}},
        {"beyond the window, pieces larger than it", PageContent(3000), {70000, 33000}},
        {"random bytes", RandomBytes(150000, 7), {4096, 1, 65536}},
    };
    // One packer serves every case, so each case starts with Restart.
    TDeflatePieces packer(1);
    for (const TCase& c : cases) {
        packer.Restart();
        for (const std::string& piece : Cut(c.Input, c.Cuts)) packer.Add(piece);
        // Size counts the bytes added, not the compressed output.
        EXPECT_EQ(packer.Size(), c.Input.size()) << c.Label;
        std::future<std::string> packed = packer.Finish();
        EXPECT_EQ(TBackgroundWork::Process().Await(packed), Deflate(c.Input, 1)) << c.Label;
    }
}

TEST(DeflatePieces, ARestartWithoutTakingTheResultStartsAfresh) {
    TDeflatePieces packer(6);
    packer.Add(PageContent(500));
    std::future<std::string> dropped = packer.Finish();  // not waited for
    packer.Restart();
    const std::string second = PageContent(20);
    packer.Add(second);
    std::future<std::string> packed = packer.Finish();
    EXPECT_EQ(TBackgroundWork::Process().Await(packed), Deflate(second, 6));
    // The dropped result is awaited only after the second one, so the Restart did not cancel or
    // spoil the earlier Finish.
    EXPECT_EQ(TBackgroundWork::Process().Await(dropped), Deflate(PageContent(500), 6));
}

TEST(DeflatePieces, RejectsLevelsZlibDoesNotKnow) {
    // zlib knows levels -1 to 9, and these two lie just outside them.
    for (int level : {-2, 10}) EXPECT_THROW(TDeflatePieces{level}, std::invalid_argument) << level;
}

}  // namespace
}  // namespace lk63::platform
