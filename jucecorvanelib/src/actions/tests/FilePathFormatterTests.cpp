// The file path formatter: the four forms of a path, the existence check,
// the bound data parameter and its errors.

#include "jucecorvanelib/src/actions/FilePathFormatter.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** The four texts of one Format call, in emission order. */
struct Forms
{
    // All four start empty, so a signal that was never emitted shows up as an empty field in the
    // comparison.
    std::string path, nameWithExt, name, folder;
    bool operator==(const Forms& o) const
    {
        return path == o.path && nameWithExt == o.nameWithExt && name == o.name && folder == o.folder;
    }
};

// googletest uses this operator to print both sides of a failed EXPECT_EQ. It must stay in the
// namespace of Forms to be found.
std::ostream& operator<<(std::ostream& out, const Forms& f)
{
    return out << '[' << f.path << " | " << f.nameWithExt << " | " << f.name << " | " << f.folder << ']';
}

/** Collects the four signals of a formatter. */
class FormsProbe : public Slots
{
public:
    // The order of the signal names must match the order of the fields in Take, since only the
    // index i links them. The callbacks hold this, so a probe must stay where it is for as long as
    // the formatter can emit.
    explicit FormsProbe(FilePathFormatter& formatter)
    {
        const char* signals[] = {"FilePath", "FileNameWithExt", "FileName", "ParentFolderName"};
        for (int i = 0; i < 4; ++i)
        {
            const std::string slot = std::string("S") + std::to_string(i);
            RegisterSlot<void(const std::string&)>(
                slot, std::function<void(const std::string&)>([this, i](const std::string& text) { Take(i, text); }));
            SignalConnector connector(&formatter, this);
            EXPECT_TRUE(connector.Connect(signals[i], slot));
        }
    }
    std::vector<Forms> calls;

private:
    // Sorts the single texts back into calls. It relies on the formatter emitting FilePath first:
    // index 0 opens a new entry and the other three fill the last one. If another signal came
    // first, back() would be read on an empty vector or would overwrite the previous call.
    void Take(int index, const std::string& text)
    {
        if (index == 0)
            calls.emplace_back();
        std::string* fields[] = {&calls.back().path, &calls.back().nameWithExt, &calls.back().name,
                                 &calls.back().folder};
        *fields[index] = text;
    }
};

using FilePathFormatters = ActionTest;

TEST_F(FilePathFormatters, PathsDecomposeWithEitherSeparator)
{
    FilePathFormatter formatter("f", nullptr, -1);
    // The paths below are made up. With the existence check left on they would all be read as
    // empty, as the next test shows.
    formatter.SetCheckIfPathExists(false);
    formatter.SetEmptyPathFileName("none");
    formatter.SetEmptyPathParentFolderName("no folder");
    FormsProbe probe(formatter);
    struct Case
    {
        const char* text;
        Forms expected;
    };
    // Backslashes come out as slashes, and only the last extension is cut, so "loop.final.wav"
    // gives "loop.final". A bare file name has no parent and gets the folder placeholder. An empty
    // text gets all the placeholders, but its path form stays empty.
    const Case cases[] = {
        {"C:\\Samples\\Kick 01.wav", {"C:/Samples/Kick 01.wav", "Kick 01.wav", "Kick 01", "Samples"}},
        {"/loops/loop.final.wav", {"/loops/loop.final.wav", "loop.final.wav", "loop.final", "loops"}},
        {"solo.wav", {"solo.wav", "solo.wav", "solo", "no folder"}},
        {"", {"", "none", "none", "no folder"}},
    };
    for (const Case& c : cases)
    {
        formatter.Format(c.text);
        ASSERT_FALSE(probe.calls.empty());
        EXPECT_EQ(probe.calls.back(), c.expected) << c.text;
    }
    // Four Format calls opened four entries, so each call emitted FilePath exactly once.
    EXPECT_EQ(probe.calls.size(), 4u);
}

TEST_F(FilePathFormatters, MissingFilesReadAsEmptyWhenChecked)
{
    FilePathFormatter formatter("f", nullptr, -1);
    formatter.SetEmptyPathFileName("none");
    formatter.SetEmptyPathParentFolderName("no folder");
    FormsProbe probe(formatter);
    // The existence check has not been switched off here, so it is on by default. A missing file
    // gives the same four texts as an empty path.
    formatter.Format((mFolder / "absent.wav"));
    EXPECT_EQ(probe.calls.back(), (Forms{"", "none", "none", "no folder"}));

    // The file really exists, but it is asked for with backslashes. The separators must therefore
    // be converted before the check, otherwise the path would not be found on systems where a
    // backslash is an ordinary character.
    const std::string existing = Write("Samples/Kick 01.wav", "RIFF");
    std::string windows = existing;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    formatter.Format(windows);
    EXPECT_EQ(probe.calls.back(), (Forms{existing, "Kick 01.wav", "Kick 01", "Samples"}));
}

TEST_F(FilePathFormatters, BuiltFormattersFollowTheirDataParameterOrTheirSlot)
{
    names = {{"PATH", 14}, {"GAIN", 15}};
    generator.params[14].data = true;
    generator.params[14].dataText = "C:\\Drums\\snare.wav";
    generator.params[15].name = "p";
    // "bound" reads parameter 14 and skips the check, because its path is not on the disk. "free"
    // has no parameter and keeps the check.
    ASSERT_TRUE(BuildActions("<file-path-formatter title=\"bound\" param=\"PATH\" check-if-path-exists=\"0\"/>"
                             "<file-path-formatter title=\"free\" empty-path-file-name=\"${NONE}\" "
                             "empty-path-parent-folder-name=\"-\"/>",
                             "<string name=\"NONE\" value=\"(none)\"/>"))
        << recording->GetLastError();
    FilePathFormatter& bound = Action<FilePathFormatter>("bound");
    FormsProbe boundProbe(bound);
    // The probe can only be attached once the formatter has been built, so the loaded callback is
    // called by hand to have the texts emitted to it.
    bound.onAllGUILoaded();
    EXPECT_EQ(boundProbe.calls.back(), (Forms{"C:/Drums/snare.wav", "snare.wav", "snare", "Drums"}));
    generator.params[14].dataText.clear();
    bound.UpdateViewFromModel(14);
    // No placeholders were given for this formatter, so they are empty and a cleared parameter
    // empties all four texts.
    EXPECT_EQ(boundProbe.calls.back(), (Forms{"", "", "", ""}));

    FilePathFormatter& free = Action<FilePathFormatter>("free");
    FormsProbe freeProbe(free);
    // The file does not exist, so the placeholders are used. The one for the file name went
    // through the string constant NONE and arrives as "(none)".
    CallSlot<void(const std::string&)>(free, "FormatFilePath", std::string("/nowhere/x.wav"));
    EXPECT_EQ(freeProbe.calls.back(), (Forms{"", "(none)", "(none)", "-"}));
    SignalSlotEntry entry;
    EXPECT_FALSE(bound.GetSlot("FormatFilePath", entry)) << "a bound formatter has no slot";

    // GAIN was never marked as data. The message shows the parameter's own name, which was set to
    // "p" above.
    EXPECT_FALSE(BuildActions("<file-path-formatter title=\"g\" param=\"GAIN\"/>"));
    EXPECT_EQ(BuildMessage(), "[FilePathFormatter] Parameter p is not a data.");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
