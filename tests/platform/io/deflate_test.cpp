/*
 * Tests the zlib-format compressor and its matching decompressor. One-shot Deflate output is read
 * back by zlib's own uncompress, and its header bytes and size are checked. TDeflateStream, fed
 * piece by piece and then finished once, must give exactly the bytes of one-shot Deflate at the
 * same level. Inflate is checked both ways: it must return the original bytes, and it must throw
 * on a wrong announced size or on damaged or truncated data.
 */
#include "platform/io/deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lk63::platform {
namespace {

// zlib's own inflate reads it back, independently of how it was made. More
// output than expected fails too (no room for it).
std::string InflateWithZlib(const std::string& compressed, std::size_t originalSize) {
    // The buffer holds at least one byte so an empty original still has storage to hand to zlib;
    // resize(size) then trims it to what zlib actually wrote.
    std::string out(std::max<std::size_t>(originalSize, 1), '\0');
    uLongf size = static_cast<uLongf>(out.size());
    const int result = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                  reinterpret_cast<const Bytef*>(compressed.data()),
                                  static_cast<uLong>(compressed.size()));
    // If the output does not fit the announced size, uncompress returns an error rather than Z_OK,
    // which is turned into an exception here.
    if (result != Z_OK) throw std::runtime_error(std::string("inflate: ") + zError(result));
    out.resize(size);
    return out;
}

std::string PageContent() {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        // The x position cycles through 40 to 46 (i % 7), so the 2000 lines are nearly identical
        // and compress well.
        text += "BT /F0 8.00 Tf 1 0 0 1 " + std::to_string(40 + i % 7) + ".25 700.50 Tm <0033004A> Tj ET\r\n";
    }
    return text;
}

std::string RandomBytes(std::size_t size) {
    // The fixed seed makes the bytes the same on every run, and they barely compress.
    std::mt19937 random(12345);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

TEST(Deflate, RoundTripsThroughInflateAtEveryLevel) {
    using namespace std::string_literals;
    const std::string inputs[] = {"", "q", "with\0zero\0bytes"s, PageContent(), RandomBytes(200000)};
    // These cover the default (-1), stored (0), fastest (1), the usual level (6) and the best (9).
    for (int level : {-1, 0, 1, 6, 9}) {
        for (const std::string& input : inputs) {
            const std::string compressed = Deflate(input, level);
            EXPECT_EQ(InflateWithZlib(compressed, input.size()), input) << "level " << level << ", " << input.size() << " bytes";
        }
    }
}

TEST(Deflate, HeaderNamesTheLevel) {
    struct Case {
        int level;
        unsigned char second;  // the first is always 0x78: deflate, 32 KiB window
    } const cases[] = {{1, 0x01}, {0, 0x01}, {-1, 0x9C}, {6, 0x9C}, {9, 0xDA}};
    for (const Case& c : cases) {
        const std::string compressed = Deflate(PageContent(), c.level);
        ASSERT_GE(compressed.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(compressed[0]), 0x78) << "level " << c.level;
        EXPECT_EQ(static_cast<unsigned char>(compressed[1]), c.second) << "level " << c.level;
    }
}

TEST(Deflate, RepetitiveContentShrinks) {
    const std::string content = PageContent();
    // At level 1 the repetitive page must come out at under a quarter of its size.
    EXPECT_LT(Deflate(content, 1).size(), content.size() / 4);
}

TEST(Deflate, RejectsLevelsZlibDoesNotKnow) {
    for (int level : {-2, 10, 100}) EXPECT_THROW(Deflate("abc", level), std::invalid_argument) << level;
    // The stream constructor checks the level just as Deflate does.
    for (int level : {-2, 10}) EXPECT_THROW(TDeflateStream{level}, std::invalid_argument) << level;
}

// A file packed as it is made must be the very bytes of packing it whole:
// the PDF is compared byte for byte with the reference build.
TEST(Deflate, AStreamInPiecesGivesTheBytesOfTheWhole) {
    // Compressible text around incompressible bytes, so both kinds of block occur.
    std::string input = PageContent() + RandomBytes(150000) + PageContent();
    const struct {
        const char* Label;
        std::vector<std::size_t> Pieces;  // sizes, repeated until the input ends
    } cases[] = {
        {"whole", {input.size()}},
        {"single bytes first", {1, 1, 1, 1000}},
        {"larger than the stream's buffers", {200000}},
        {"odd sizes and empty pieces", {7, 0, 65536, 0, 65537, 3}},
    };
    for (const int level : {1, 6}) {
        for (const auto& c : cases) {
            TDeflateStream stream(level);
            std::size_t at = 0;
            for (std::size_t k = 0; at < input.size(); ++k) {
                // Piece sizes repeat cyclically, and the last piece is clamped to what remains.
                // For example, {1, 1, 1, 1000} writes three single bytes, then 1000, then repeats.
                // A zero size writes an empty view.
                const std::size_t size = std::min(c.Pieces[k % c.Pieces.size()], input.size() - at);
                stream.Write(std::string_view(input).substr(at, size));
                at += size;
            }
            EXPECT_EQ(stream.Finish(), Deflate(input, level)) << c.Label << ", level " << level;
        }
    }
    // A stream that was never written to must finish with the same bytes as compressing an empty
    // string.
    TDeflateStream empty(1);
    EXPECT_EQ(empty.Finish(), Deflate("", 1));
}

TEST(Deflate, AFinishedStreamTakesNothingMore) {
    TDeflateStream stream(1);
    stream.Write("abc");
    (void)stream.Finish();
    // Once Finish has run, both further writes and a second Finish throw.
    EXPECT_THROW(stream.Write("d"), std::logic_error);
    EXPECT_THROW((void)stream.Finish(), std::logic_error);
}

TEST(Deflate, InflateGivesBackWhatWasDeflatedAndRefusesAnythingElse) {
    const std::string content = PageContent();
    const std::string packed = Deflate(content, 1);
    EXPECT_EQ(Inflate(packed, content.size()), content);
    EXPECT_EQ(Inflate(Deflate("", 1), 0), "");
    // More or fewer bytes than announced, and damaged data.
    EXPECT_THROW(Inflate(packed, content.size() - 1), std::runtime_error);
    EXPECT_THROW(Inflate(packed, content.size() + 1), std::runtime_error);
    std::string damaged = packed;
    // XOR with 0x55 flips several bits of one byte in the middle of the data.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
    EXPECT_THROW(Inflate(damaged, content.size()), std::runtime_error);
    // Cutting the last 4 bytes removes the Adler-32 trailer.
    EXPECT_THROW(Inflate(packed.substr(0, packed.size() - 4), content.size()), std::runtime_error);
}

}  // namespace
}  // namespace lk63::platform
