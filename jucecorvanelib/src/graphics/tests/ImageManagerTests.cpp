// The image manager over a resources tree of the test's own: names, strips,
// placeholders, caches, drawables and the path-case check.

#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"

#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Runs the image manager over a temporary resources tree and checks what it returns and what it
// logs. Each test writes files, asks the manager for images, paths or sizes, and tells files and
// frames apart by the colour of their first pixel. Whether a file was read or a cache answered is
// seen from the log, so tests call TakeMessages to discard earlier lines before the step they
// watch. Several tests change or delete files between two requests, which makes the order of their
// steps essential.
const juce::Colour kRed(0xFFFF0000u);
const juce::Colour kGreen(0xFF00FF00u);
const juce::Colour kBlue(0xFF0000FFu);
const juce::Colour kWhite(0xFFFFFFFFu);

// Compares whole lines, so punctuation and trailing spaces count. Tests that fix only part of a
// line search for the text themselves.
bool HasMessage(const std::vector<std::string>& messages, const std::string& text)
{
    return std::find(messages.begin(), messages.end(), text) != messages.end();
}

/** The names the manager loaded, from its "Load image from file" lines. */
std::vector<std::string> LoadedNames(const std::vector<std::string>& messages)
{
    // The prefix has to match the manager's wording exactly. If it did not, the list would stay
    // empty and the checks that nothing was loaded would pass for the wrong reason.
    const std::string prefix = "[CorvaneImageManager] Load image from file ";
    std::vector<std::string> names;
    for (const std::string& message : messages)
        if (message.rfind(prefix, 0) == 0)
            names.push_back(message.substr(prefix.size()));
    return names;
}

class ImageManagerTest : public ::testing::Test
{
protected:
    CorvaneImageManager& Manager() { return mTree.Manager(); }

    // The test framework builds a new fixture for each test, so files, caches and placeholders do
    // not carry over.
    ImageTree mTree;
};

TEST_F(ImageManagerTest, StripFramesComeFromThePackedFileWhenOneExistsElseFromNumberedFiles)
{
    mTree.Write("knob.zstr", StripOf({kRed, kGreen, kBlue}));
    EXPECT_EQ(FirstPixel(Manager().LoadImage("knob.zstr[3]")), kBlue) << "frame 3 is image 2";
    EXPECT_EQ(FirstPixel(Manager().LoadImage("knob.zstr[1]")), kRed);
    mTree.TakeMessages();
    // Frames count from 1 and are stored from 0. Frame 0 becomes 0 - 1, which wraps to 4294967295
    // in 32 unsigned bits; that is beyond the 3 images, so the null image comes back.
    EXPECT_FALSE(Manager().LoadImage("knob.zstr[0]").isValid());
    EXPECT_TRUE(HasMessage(mTree.TakeMessages(), "Trying to read bad strip index 4294967295 in file '" +
                                                     mTree.Root() + "/knob.zstr' containing 3 images."));

    mTree.Write("series/dial1.png", PngBytes(kRed));
    // There is no dial2.png: frame 3 is found by the number in the file name, not by its place
    // among the files.
    mTree.Write("series/dial3.png", PngBytes(kWhite));
    EXPECT_EQ(FirstPixel(Manager().LoadImage("series/dial.png[3]")), kWhite) << "the numbered file";
    mTree.Write("series/dial.zstr", StripOf({kRed, kGreen, kBlue}));
    // The strip has already been used through its numbered files, so it is reloaded before the new
    // packed file is expected to answer.
    Manager().ReloadImageStrip("series/dial.png");
    EXPECT_EQ(FirstPixel(Manager().LoadImage("series/dial.png[3]")), kBlue) << "the packed file wins";

    int width = 0;
    int height = 0;
    EXPECT_TRUE(Manager().GetStripFrameSize("series/dial.png", 2, width, height));
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(4, 3));
    EXPECT_FALSE(Manager().GetStripFrameSize("series/none.png", 2, width, height));
}

TEST_F(ImageManagerTest, DecodedFramesStayUntilTheStripIsReassignedAndMissingOnesAreRetried)
{
    mTree.Write("meter2.png", PngBytes(kGreen));
    // Frame 2 of meter.png is read from meter2.png, with the number placed before the extension.
    EXPECT_EQ(FirstPixel(Manager().GetImageFromStrip("meter.png", 2)), kGreen);
    mTree.TakeMessages();
    EXPECT_FALSE(Manager().GetImageFromStrip("meter.png", 4).isValid());
    const std::vector<std::string> messages = mTree.TakeMessages();
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
        return m.find("image was not found : meter4.png(meter.png)") != std::string::npos;
    }));

    mTree.Write("meter4.png", PngBytes(kBlue));
    EXPECT_EQ(FirstPixel(Manager().GetImageFromStrip("meter.png", 4)), kBlue) << "a miss is not remembered";
    mTree.TakeMessages();
    // The returned image is ignored, because a frame kept in memory and one read again would look
    // the same. Only the absence of a load line shows that the file was left alone.
    Manager().GetImageFromStrip("meter.png", 2);
    EXPECT_TRUE(LoadedNames(mTree.TakeMessages()).empty()) << "served from the strip's frames";
    Manager().ReloadImageStrip("meter.png");
    Manager().GetImageFromStrip("meter.png", 2);
    EXPECT_EQ(LoadedNames(mTree.TakeMessages()), std::vector<std::string>{"meter2.png"});
}

TEST_F(ImageManagerTest, IndexedNamesThatCannotBeReadAreLoggedAndGiveTheNullImage)
{
    struct Case
    {
        const char* name;
        std::string message;
    };
    // Three ways to spoil an index: a closing bracket without an opening one, text that is no
    // number, and a number above the 32-bit maximum of 4294967295. The first has a message of its
    // own, which ends in a space.
    const std::vector<Case> cases{
        {"knob.png]", "[CorvaneImageManager] Cannot load specific image from strip file defined as \"knob.png]\" : "
                      "missing [ "},
        {"knob.zstr[x]", "[CorvaneImageManager] Cannot load specific image from strip file defined as knob.zstr[x]"},
        {"knob.zstr[99999999999]",
         "[CorvaneImageManager] Cannot load specific image from strip file defined as knob.zstr[99999999999]"},
    };
    for (const Case& c : cases)
    {
        mTree.TakeMessages();
        EXPECT_FALSE(Manager().LoadImage(c.name).isValid()) << c.name;
        EXPECT_TRUE(HasMessage(mTree.TakeMessages(), c.message)) << c.name;
    }
}

TEST_F(ImageManagerTest, LookupsKeepTheNameAsGivenBehindTheFolderWhereTheFileWasFound)
{
    mTree.Write("img/knob1.png", PngBytes(kRed, 6, 5));
    mTree.Write("img/pad.zstr", StripOf({kRed}));
    mTree.Write("img/plain.png", PngBytes(kGreen));
    Manager().SetSizePlaceholder("img");
    struct Case
    {
        const char* name;
        bool isStrip;
        bool found;
    };
    // A strip name is found through its first numbered file, here knob1.png, or through a packed
    // file. For a single image the index in brackets is ignored, so plain.png[2] finds plain.png,
    // whereas knob.png has no file of exactly that name.
    for (const Case& c : {Case{"__SIZE__/knob.png", true, true}, Case{"img/pad.zstr", true, true},
                          Case{"img/plain.png[2]", false, true}, Case{"img/knob.png", false, false},
                          Case{"img/none.png", true, false}})
    {
        // The preset text shows that a failed lookup leaves the output argument as it was.
        std::string fullName = "untouched";
        EXPECT_EQ(Manager().FindImageFile(c.name, fullName, c.isStrip, false), c.found) << c.name;
        // On success the placeholder and the index remain in the result: __SIZE__/knob.png comes
        // back behind the root folder with __SIZE__ still in it.
        EXPECT_EQ(fullName, c.found ? mTree.Root() + "/" + c.name : "untouched") << c.name;
    }
    // Unlike the lookup above, this call replaces the placeholder and drops the index.
    EXPECT_EQ(Manager().GetImagePath("__SIZE__/plain.png[4]"), mTree.Root() + "/img/plain.png");
    // The name of the packed file is derived from the text alone: img/knob.zstr does not exist in
    // this tree. The result is relative to the resources folder, and a trailing slash is removed
    // before the extension is added.
    EXPECT_EQ(Manager().GetStripFilePath("__SIZE__/knob.png"), "img/knob.zstr");
    EXPECT_EQ(Manager().GetStripFilePath("strips/"), "strips.zstr");

    std::string key;
    ASSERT_TRUE(Manager().ResolveImage("img/knob1.png", key));
    // Resolving yields the key but loads nothing; PreloadImage then fills the cache under that
    // key.
    EXPECT_FALSE(Manager().GetCachedImage(key).isValid());
    Manager().PreloadImage(key);
    EXPECT_EQ(Manager().GetCachedImage(key).getWidth(), 6);
}

TEST_F(ImageManagerTest, ThePlaceholdersReplaceWholeNamesAndPartsOfThem)
{
    Manager().SetSizePlaceholder("100%");
    // No file has this name, so the replaced text comes back without the resources folder in
    // front.
    EXPECT_EQ(Manager().GetImagePath("__SIZE__"), "100%");
    EXPECT_EQ(Manager().GetSizeValue(), "100%");
    EXPECT_EQ(Manager().GetImagePath("__SHARED__/x.png"), "__SHARED__/x.png") << "unset: kept as written";

    std::filesystem::create_directories(mTree.Folder() / "Shared");
    Manager().SetSharedPlaceholder();
    EXPECT_EQ(Manager().GetSharedValue(), mTree.Folder() / "Shared") << "beside the resources folder";
    // Written through the folder instead of the tree's Write, which would place the file inside
    // the resources folder.
    const std::string path = mTree.Folder().WriteFile("Shared/logo.png", PngBytes(kBlue));
    EXPECT_EQ(Manager().GetImagePath("__SHARED__/logo.png"), path);
}

TEST_F(ImageManagerTest, ANewSizeReloadsOnlyCachedImagesWhoseNamesHoldAPlaceholder)
{
    mTree.Write("img/100/a.png", PngBytes(kRed));
    mTree.Write("img/200/a.png", PngBytes(kBlue));
    mTree.Write("img/200/b.png", PngBytes(kGreen));
    mTree.Write("plain.png", PngBytes(kWhite));
    Manager().SetSizePlaceholder("100");
    // The cache entry goes by the name with its placeholder, so the same entry can point to
    // another file once the size changes.
    Manager().ReloadImage("img/__SIZE__/a.png");
    Manager().ReloadImage("img/__SIZE__/b.png"); // no such file at 100: a null image
    Manager().ReloadImage("plain.png");
    EXPECT_EQ(FirstPixel(Manager().GetCachedImage("img/__SIZE__/a.png")), kRed);
    ASSERT_FALSE(Manager().GetCachedImage("img/__SIZE__/b.png").isValid());

    mTree.TakeMessages();
    Manager().SetSizePlaceholder("100");
    EXPECT_TRUE(LoadedNames(mTree.TakeMessages()).empty()) << "the same value reloads nothing";

    Manager().SetSizePlaceholder("200");
    // Only one of three entries is loaded again: plain.png holds no placeholder, and the entry of
    // b.png has no image to replace, although img/200/b.png exists.
    EXPECT_EQ(LoadedNames(mTree.TakeMessages()), std::vector<std::string>{"img/200/a.png"});
    EXPECT_EQ(FirstPixel(Manager().GetCachedImage("img/__SIZE__/a.png")), kBlue);
    EXPECT_FALSE(Manager().GetCachedImage("img/__SIZE__/b.png").isValid()) << "entries without an image wait";
}

TEST_F(ImageManagerTest, SizesComeFromTheHeaderAndTheCacheKeepsThem)
{
    mTree.Write("wide.png", PngBytes(kRed, 9, 2));
    int width = 0;
    int height = 0;
    EXPECT_TRUE(Manager().GetImageSize("wide.png", width, height, true));
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(9, 2));
    // With the file gone, only the cache can still give the size. The request with false as its
    // last argument goes to the disk and fails.
    std::filesystem::remove(mTree.Root() + "/wide.png");
    EXPECT_TRUE(Manager().GetImageSize("wide.png", width, height, true)) << "the cached entry answers";
    EXPECT_FALSE(Manager().GetImageSize("wide.png", width, height, false));

    // The folder differs from the real one and only the file name agrees, which is enough to drop
    // the entry. The next request has neither cache nor file to answer it.
    Manager().ClearCacheForPath("/elsewhere/wide.png");
    EXPECT_FALSE(Manager().GetImageSize("wide.png", width, height, true)) << "dropped by its file name";

    mTree.Write("kept.png", PngBytes(kRed));
    Manager().ReloadImage("kept.png");
    // A tiny image may load in less than one unit of the clock, so 0 is a valid time here.
    EXPECT_GT(Manager().GetLoadTime(), -1);
    Manager().ClearImageCaches();
    EXPECT_FALSE(Manager().GetCachedImage("kept.png").isValid());
    // The cache was emptied just above; it is filled again so that the effect of Reset can be
    // seen.
    Manager().ReloadImage("kept.png");
    Manager().Reset();
    EXPECT_FALSE(Manager().GetCachedImage("kept.png").isValid());
    EXPECT_EQ(Manager().GetLoadTime(), 0);
}

TEST_F(ImageManagerTest, DrawablesAreReadOnceAndAFileThatIsNoSvgIsRememberedAsNone)
{
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                            "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";
    mTree.Write("icon.svg", svg);
    juce::Drawable* icon = Manager().GetDrawable("icon.svg");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Manager().GetDrawable("icon.svg"), icon);

    const std::string png = mTree.Write("picture.png", PngBytes(kRed));
    EXPECT_EQ(Manager().GetDrawable("picture.png"), nullptr);
    // The file now holds a valid drawing, so a second read would succeed. The null that still
    // comes back shows that the first result was remembered, whereas a file that was missing is
    // looked for again.
    mTree.Write("picture.png", svg);
    EXPECT_EQ(Manager().GetDrawable("picture.png"), nullptr) << "not read again";

    mTree.TakeMessages();
    EXPECT_EQ(Manager().GetDrawable("missing.svg"), nullptr);
    const std::vector<std::string> messages = mTree.TakeMessages();
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
        return m.find("drawable image was not found : missing.svg") != std::string::npos;
    }));
    mTree.Write("missing.svg", svg);
    EXPECT_NE(Manager().GetDrawable("missing.svg"), nullptr) << "a missing file is not remembered";
}

TEST_F(ImageManagerTest, AWrongCaseFailsTheCheckEveryTimeWhileCheckingIsOn)
{
    // The resources folder is reached through a link and "..", so the file
    // system finds "Images/Knob.png" while the folder that the check lists
    // holds only "images", as on a file system that ignores case.
    const std::string elsewhere = mTree.Folder() / "elsewhere";
    mTree.Folder().WriteFile("elsewhere/Images/Knob.png", PngBytes(kRed));
    std::filesystem::create_directories(elsewhere + "/sub");
    std::filesystem::create_directories(mTree.Root() + "/images");
    // The system follows the link to elsewhere/sub, and ".." then leads to elsewhere, where
    // Images/Knob.png exists. Shortened as text, link/.. cancels out and leaves the root folder,
    // which lists only images.
    std::filesystem::create_directory_symlink(elsewhere + "/sub", mTree.Root() + "/link");
    mTree.GetResources().SetResourcesFolder(mTree.Root() + "/link/../");

    std::string fullName;
    EXPECT_TRUE(Manager().FindImageFile("Images/Knob.png", fullName, false, true)) << "checking is off";
    Manager().SetEnabled(true);
    const std::string expected =
        "Path " + mTree.Root() + "/Images doesn't have the right case: expected images";
    // The second attempt shows that a failed check is not remembered as done, which would let the
    // wrong case pass from then on.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        try
        {
            Manager().FindImageFile("Images/Knob.png", fullName, false, true);
            ADD_FAILURE() << "no exception at attempt " << attempt;
        }
        catch (const CException& e)
        {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(ImageManagerTest, AFileInTheWorkingDirectoryIsNeverFound)
{
    const ::Corvane::Test::TempFolder elsewhere;
    // The working directory belongs to the whole process, so it is saved here and restored for the
    // tests that follow.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());
    elsewhere.WriteFile("only-in-cwd.png", PngBytes(kRed));
    std::string fullName;
    const bool found = Manager().FindImageFile("only-in-cwd.png", fullName, false, false);
    const juce::Image image = Manager().LoadImage("only-in-cwd.png");
    const std::string path = Manager().GetImagePath("only-in-cwd.png");
    // The results are collected first and checked after this line, so no check runs while the
    // directory is changed.
    std::filesystem::current_path(previous);
    EXPECT_FALSE(found);
    EXPECT_FALSE(image.isValid());
    // A name that is not found comes back as it was given.
    EXPECT_EQ(path, "only-in-cwd.png");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
