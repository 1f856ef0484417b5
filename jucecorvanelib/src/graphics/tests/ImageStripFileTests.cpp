// The strip file reader and the header-only size reader, over byte fixtures.

#include "jucecorvanelib/src/graphics/ImageFileInfo.h"
#include "jucecorvanelib/src/graphics/ImageStripFile.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Builds strip files and image headers as byte strings, writes them into a temporary resources
// tree and checks what the two readers make of them. The strip tests look at the returned image
// together with the messages logged during the read, since a refused index, a cut header and an
// undecodable frame all give the null image and differ in what is logged. The size tests feed
// headers whose pixel data is partly absent or meaningless, and expect either a width and height
// or an invalid result.
const juce::Colour kStripRed(0xFFFF0000u);
const juce::Colour kStripGreen(0xFF00FF00u);
const juce::Colour kStripBlue(0xFF0000FFu);

class StripFileTest : public ::testing::Test
{
protected:
    // Draining the log first drops whatever earlier calls left there, so the result holds just the
    // messages of this one read. An empty vector therefore means the read itself was silent.
    std::vector<std::string> ErrorsOf(const std::function<void()>& read)
    {
        mTree.TakeMessages();
        read();
        return mTree.TakeMessages();
    }

    ImageTree mTree;
};

TEST_F(StripFileTest, ReadsEachFrameAndRefusesIndicesPastTheCount)
{
    const std::string path = mTree.Write("knob.zstr", StripOf({kStripRed, kStripGreen, kStripBlue}));
    EXPECT_EQ(FirstPixel(ReadImageStripEntry(path, 0)), kStripRed);
    EXPECT_EQ(FirstPixel(ReadImageStripEntry(path, 1)), kStripGreen);
    EXPECT_EQ(FirstPixel(ReadImageStripEntry(path, 2)), kStripBlue);

    // 3 is the first index past the end. 4294967295 would pass a signed comparison as -1, and four
    // times it wraps in 32 bits, so it catches a bound check made after such arithmetic.
    for (const std::uint32_t index : {3u, 4294967295u})
    {
        juce::Image image;
        EXPECT_EQ(ErrorsOf([&] { image = ReadImageStripEntry(path, index); }),
                  std::vector<std::string>{"Trying to read bad strip index " + std::to_string(index) + " in file '" +
                                           path + "' containing 3 images."});
        EXPECT_FALSE(image.isValid());
    }
}

TEST_F(StripFileTest, DamagedFilesGiveTheNullImageAndOnlyHeaderFaultsAreLogged)
{
    const std::string frame = PngBytes(kStripRed);
    // Twelve bytes keep the mark, the zero word and the count of 2, but lose the frame size and
    // the offset table.
    std::string cutAfterCount = StripOf({kStripRed, kStripGreen}).substr(0, 12);
    // The header and the offset are sound here: the frame starts at 20 + 4 = 24 and its 40 bytes
    // are present. The read can fail only when the frame is decoded.
    std::string garbageFrame = StripBytes({std::string(40, 'x')}, 4, 3, {0});
    struct Case
    {
        const char* what;
        std::string bytes;
        std::uint32_t index;
        bool truncated;
    };
    const std::vector<Case> cases{
        {"10 bytes", std::string("ZSTR") + std::string(6, '\0'), 0, true},
        {"offset table cut after the count", cutAfterCount, 1, true},
        {"a plain PNG", frame, 0, false},
        {"an offset at bytes no decoder knows", garbageFrame, 0, false},
    };
    for (const Case& c : cases)
    {
        // Every case overwrites the same file, so the checks rely on the reader taking the bytes
        // from disk at each call.
        const std::string path = mTree.Write("damaged.zstr", c.bytes);
        juce::Image image;
        const std::vector<std::string> errors = ErrorsOf([&] { image = ReadImageStripEntry(path, c.index); });
        EXPECT_FALSE(image.isValid()) << c.what;
        if (c.truncated)
            EXPECT_EQ(errors, std::vector<std::string>{"Failed to read image strip file '" + path +
                                                       "': truncated header"})
                << c.what;
        else
            EXPECT_TRUE(errors.empty()) << c.what;
    }
    EXPECT_FALSE(ReadImageStripEntry(mTree.Root() + "/missing.zstr", 0).isValid());
}

TEST_F(StripFileTest, TwoOffsetsMayShareOneFrame)
{
    // The count comes from the offset list, not from the frames: two entries, both holding 20 + 2
    // * 4 = 28, point at a single PNG.
    const std::string path = mTree.Write("shared.zstr", StripBytes({PngBytes(kStripGreen)}, 4, 3, {0, 0}));
    const juce::Image first = ReadImageStripEntry(path, 0);
    const juce::Image second = ReadImageStripEntry(path, 1);
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(second.isValid());
    EXPECT_EQ(FirstPixel(first), kStripGreen);
    EXPECT_EQ(FirstPixel(second), kStripGreen);
    EXPECT_EQ(second.getBounds(), first.getBounds());
}

// Takes ints so that values such as 0xFF can be listed without a narrowing error. Padding only
// lengthens: a list already longer than padTo is kept whole.
std::string Bytes(std::initializer_list<int> values, std::size_t padTo = 0)
{
    std::string bytes;
    for (const int v : values)
        bytes.push_back(static_cast<char>(v));
    if (bytes.size() < padTo)
        bytes.resize(padTo, '\0');
    return bytes;
}

TEST(ImageSizeTest, HeadersGiveTheSizeWithoutDecoding)
{
    ImageTree tree;
    const std::string png = PngBytes(kStripRed, 5, 7);
    // SOI, an APP0 segment of 16 bytes, then the frame header: precision 8,
    // height 0x0107, width 0x0209.
    const std::string progressive =
        Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}, 20) + Bytes({0xFF, 0xC2, 0x00, 0x11, 8, 0x01, 0x07, 0x02, 0x09}, 40);
    // A C5 frame marker is not a start of frame this reader knows: it walks on.
    const std::string c5First = Bytes({0xFF, 0xD8, 0xFF, 0xC5, 0x00, 0x04, 0, 0}) +
                                Bytes({0xFF, 0xC0, 0x00, 0x11, 8, 0x00, 0x30, 0x00, 0x40}, 24);
    const std::string gif = Bytes({'G', 'I', 'F', '8', '9', 'a', 0x2C, 0x01, 0x03, 0x00}, 24);
    std::string strip = StripOf({kStripRed}, 33, 44);
    strip.resize(26); // frames cut off: the header still answers
    struct Case
    {
        const char* file;
        std::string bytes;
        ImageSizeResult expected;
    };
    // A PNG holds its width and height in bytes 16 to 23, so 23 bytes lose the last byte of the
    // height. The JPEG cut at 30 bytes still contains its size fields, at bytes 25 to 28, and is
    // refused all the same. The GIF width is little-endian: 0x2C, 0x01 gives 300.
    const std::vector<Case> cases{
        {"a.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>", {}},
        {"short.png", png.substr(0, 23), {}},
        {"b.png", png, {5, 7, true}},
        {"progressive.jpg", progressive, {0x0209, 0x0107, true}},
        {"c5.jpg", c5First, {0x40, 0x30, true}},
        {"truncated.jpg", progressive.substr(0, 30), {}},
        {"c.gif", gif, {300, 3, true}},
        {"d.zstr", strip, {33, 44, true}},
        {"e.bin", std::string(30, 'z'), {}},
    };
    for (const Case& c : cases)
    {
        const ImageSizeResult size = ReadImageFileSize(tree.Write(c.file, c.bytes));
        EXPECT_EQ(size.valid, c.expected.valid) << c.file;
        if (c.expected.valid)
        {
            EXPECT_EQ(size.width, c.expected.width) << c.file;
            EXPECT_EQ(size.height, c.expected.height) << c.file;
        }
    }
    EXPECT_FALSE(ReadImageFileSize("res/b.png").valid) << "relative paths are not read";
    EXPECT_FALSE(ReadImageFileSize(tree.Root() + "/none.png").valid);
}

TEST(ImageSizeTest, TransparencyStopsAtTheFirstVisiblePixel)
{
    juce::Image image(juce::Image::ARGB, 3, 2, true);
    EXPECT_TRUE(IsImageFullyTransparent(image));
    // The last pixel in row order with the lowest non-zero alpha: the scan has to reach the end
    // and must not round faint pixels down to transparent.
    image.setPixelAt(2, 1, juce::Colour(0x01000000u));
    EXPECT_FALSE(IsImageFullyTransparent(image));
    EXPECT_TRUE(IsImageFullyTransparent(juce::Image()));
    EXPECT_FALSE(IsImageFullyTransparent(juce::Image(juce::Image::RGB, 2, 2, true)));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
