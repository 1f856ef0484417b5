// Text boxes built from GUI files: filters and numbers, the ellipsis, the
// reader's errors, the parameter-bound box's reads and writes, the code
// box's colours.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/inputs/CodeBox.h"
#include "jucecorvanelib/src/widgets/inputs/InputWidgetRows.h"
#include "jucecorvanelib/src/widgets/inputs/TextBoxControlled.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Left open on purpose: callers append their attributes and the closing "/>". The title must stay
// "C", because BuildOne looks the widget up by that name.
const std::string kBox = "<textbox title=\"C\" x=\"0\" y=\"0\" w=\"200\" h=\"30\" editable=\"1\" ";

/** Types into the editor as the keyboard would, then lets the box hear it. */
void Type(TextBox& box, const std::string& text)
{
    box.GetEditor().insertTextAtCaret(juce::String::fromUTF8(text.c_str()));
    // JUCE's editor posts its change notification as a message, so the handler is called directly;
    // otherwise the box would not have reacted by the time the test's next line runs.
    box.textEditorTextChanged(box.GetEditor());
}

void Return(TextBox& box)
{
    box.textEditorReturnKeyPressed(box.GetEditor());
}

class TextBoxTest : public InputBuilderTest
{
protected:
    // Null when the build fails or the widget is of another type. Each call clears the root and
    // builds anew, so a pointer from an earlier call must not be used afterwards.
    TextBox* Box(const std::string& attributes) { return BuildOne<TextBox>(kBox + attributes + "/>"); }
};

TEST_F(TextBoxTest, NumbersAreFilteredReadAndWrittenBack)
{
    // With immediate updates off, the text is committed by Return, so this covers the filter while
    // typing ("12a3" loses its "a") and then the commit.
    TextBox* box = Box("data-type=\"dec\" immediate-text-update=\"0\"");
    ASSERT_NE(box, nullptr) << Error();
    Type(*box, "12a3");
    Return(*box);
    EXPECT_EQ(box->GetText(), "123");

    Corvane::Test::CapturingLogSink log;
    struct Case
    {
        // An empty "logged" means that the log is not checked for that row, not that it must stay
        // empty.
        std::string type, text, shown, logged;
    };
    // Numbers are normalised as well as checked: leading zeros go, hex comes back in lower case
    // with one "0x" whether or not it was typed, and a decimal above 32 bits is held at
    // 4294967295.
    const Case cases[] = {
        {"dec", "0042", "42", ""},
        {"dec", "99999999999", "4294967295", "the integer entered in textbox is too big : 99999999999."},
        {"dec", "abc", "", "the text entered in textbox is non decimal : abc"},
        {"hex", "zz", "", "the text entered in textbox is non hexadecimal : zz"},
        {"hex", "ff", "0xff", ""},
        {"hex", "0x1F", "0x1f", ""},
    };
    for (const Case& c : cases)
    {
        box = Box("data-type=\"" + c.type + "\"");
        ASSERT_NE(box, nullptr) << Error();
        // Gives the box a valid number first, so that an expected "" proves that refused text
        // empties the box and does not leave the old number standing. The log is cleared
        // afterwards so that only the row's own text can produce the message.
        box->SetTextBoxText("7");
        log.Clear();
        box->SetTextBoxText(c.text);
        EXPECT_EQ(box->GetText(), c.shown) << c.text;
        if (!c.logged.empty())
        {
            EXPECT_TRUE(log.Contains(c.logged)) << c.text;
        }
    }
}

TEST_F(TextBoxTest, FileNamesLoseForbiddenCharactersAndTheMaximumLengthCountsTheText)
{
    TextBox* box = Box("data-type=\"filename\"");
    ASSERT_NE(box, nullptr) << Error();
    // No Return follows: this box has no immediate-text-update attribute, and the GetText check
    // relies on the typed text being committed straight away.
    Type(*box, "a/b:c");
    EXPECT_EQ(box->GetEditor().getText(), "abc");
    EXPECT_EQ(box->GetText(), "abc") << "committed on each keystroke";

    box = Box("max-length=\"5\"");
    ASSERT_NE(box, nullptr) << Error();
    Type(*box, "abcd");
    // Typing inserts at the caret, so it is put at the end, without selecting, to make "xy" an
    // addition. Four of five characters are used, which leaves room for "x" and drops "y".
    box->GetEditor().moveCaretToEnd(false);
    Type(*box, "xy");
    EXPECT_EQ(box->GetText(), "abcdx");
    box->SetTextBoxText("0123456789");
    EXPECT_EQ(box->GetText(), "01234") << "a text set from outside is filtered alike";
}

TEST_F(TextBoxTest, ALongTextEndsInAnEllipsisThatFits)
{
    TextBox* box = Box("text-ellipsize=\"1\"");
    ASSERT_NE(box, nullptr) << Error();
    const std::string text = "The quick brown fox jumps over the lazy dog and keeps running far away";
    box->SetTextBoxText(text);
    EXPECT_TRUE(box->IsTruncated());
    // Shortening affects what the editor shows; the whole text must remain available from the box.
    EXPECT_EQ(box->GetFullText(), text);
    const juce::String shown = box->GetEditor().getText();
    ASSERT_TRUE(shown.endsWith("..."));
    const juce::Font font = box->GetEditor().getFont();
    const juce::String prefix = shown.dropLastCharacters(3);
    const int width = box->GetEditor().getWidth();
    // Works out the expected prefix independently: characters are dropped from the end until the
    // width, rounded up to whole pixels, fits the editor. Three more then make way for the dots,
    // whatever those characters measure.
    juce::String fitting = juce::String::fromUTF8(text.c_str());
    while (std::ceil(font.getStringWidthFloat(fitting)) > width)
        fitting = fitting.dropLastCharacters(1);
    EXPECT_EQ(prefix, fitting.dropLastCharacters(3)) << "the longest fitting prefix less three characters";
}

TEST_F(TextBoxTest, ReaderErrorsStopTheBuild)
{
    const std::pair<std::string, std::string> cases[] = {
        {"data-type=\"x\"", "textbox: unknown data type 'x'"},
        {"password-char=\"ab\"", "textbox: password-char: must be only one unicode character."},
        {"highlight-color=\"00FFFFFF\"",
         "Cannot use transparentwhite colour for attribute highlight-color on component textbox as it is the "
         "default value"},
    };
    for (const auto& [attributes, message] : cases)
        EXPECT_EQ(Failure<TextBox>(kBox + attributes + "/>"), message) << attributes;
    // The three bytes are the UTF-8 form of U+2022, so the limit of one counts characters and not
    // bytes.
    TextBox* box = Box("password-char=\"\xE2\x80\xA2\"");
    ASSERT_NE(box, nullptr) << Error();
    EXPECT_EQ(box->GetEditor().getPasswordCharacter(), static_cast<juce::juce_wchar>(0x2022));
}

TEST_F(TextBoxTest, TheSecondElementNamesBuildTextBoxesAndTheCodeBoxItsOwn)
{
    for (const char* tag : {"textfield", "codebox"})
    {
        // Does not start from kBox, because that sets editable="1" and the default is checked
        // below.
        TextBox* box = BuildOne<TextBox>(std::string("<") + tag + " title=\"C\" x=\"0\" y=\"0\" w=\"200\" h=\"30\"/>");
        ASSERT_NE(box, nullptr) << tag << ": " << Error();
        EXPECT_EQ(dynamic_cast<CodeBox*>(box) != nullptr, std::string(tag) == "codebox");
        EXPECT_FALSE(box->IsEditable()) << "not editable unless asked";
    }
    EXPECT_TRUE(DeclarativeUI::UIBuilder::GetWidgetFactory().Find(kTextBoxAliasHash) != nullptr);
}

TEST_F(TextBoxTest, TheBackgroundFollowsWhetherTheBoxCanBeEdited)
{
    // kBox makes the box editable, so it starts with bg-color; disable-color takes over once
    // editing is turned off.
    TextBox* box = Box("bg-color=\"FF102030\" disable-color=\"FF808080\"");
    ASSERT_NE(box, nullptr) << Error();
    EXPECT_EQ(box->GetBackground().GetInheritedColour(), juce::Colour(0xFF102030u));
    SignalLog signals;
    signals.Listen(*box, "EnablementChanged");
    box->SetEditable(false);
    EXPECT_EQ(box->GetBackground().GetInheritedColour(), juce::Colour(0xFF808080u));
    box->SetEditable(true);
    EXPECT_EQ(box->GetBackground().GetInheritedColour(), juce::Colour(0xFF102030u));
    // Both entries carry 1, including the one from SetEditable(false), so the argument does not
    // mirror the editable flag.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"EnablementChanged:1", "EnablementChanged:1"}));
}

class TextBoxControlledTest : public InputBuilderTest
{
protected:
    // The table entry for the parameter must be filled in before this call, since the box reads
    // its parameter while it is built.
    TextBoxControlled* Box(const std::string& attributes, int param)
    {
        return BuildOne<TextBoxControlled>(kBox + "param=\"" + std::to_string(param) + "\" " + attributes + "/>");
    }
    void Commit(TextBox& box, const std::string& text)
    {
        // Replaces the whole text with change messages off, so no keystroke handling runs and
        // Return alone does the commit. Type, in contrast, goes through the change handler.
        box.GetEditor().setText(juce::String::fromUTF8(text.c_str()), false);
        Return(box);
    }
};

TEST_F(TextBoxControlledTest, DiscreteIndexesShowWithTheirOffsetAndOutOfRangeEntriesAreCorrected)
{
    // Eight items have indexes 0 to 7, shown as 1 to 8 with the offset. "9" is pulled back to 8,
    // index 7, stored as 7/7 = 1.0; "0" is raised to 1, index 0, stored as 0.0.
    table.params[1] = Discrete("Voices", std::vector<std::string>(8, "v"));
    TextBoxControlled* box = Box("data-type=\"dec\" discrete-offset=\"1\"", 1);
    ASSERT_NE(box, nullptr) << Error();
    EXPECT_EQ(box->GetText(), "1");
    Commit(*box, "9");
    EXPECT_EQ(table.params[1].value, 1.0f);
    EXPECT_EQ(box->GetText(), "8");
    Commit(*box, "0");
    EXPECT_EQ(table.params[1].value, 0.0f);
    EXPECT_EQ(box->GetText(), "1");

    // With 256 items the value 1.0 is index 255, shown as 0xff. Typing "1f" gives index 31 and
    // stores 31/255.
    table.params[2] = Discrete("Byte", std::vector<std::string>(256, "b"), 1.0f);
    box = Box("data-type=\"hex\"", 2);
    ASSERT_NE(box, nullptr) << Error();
    EXPECT_EQ(box->GetText(), "0xff");
    Commit(*box, "1f");
    EXPECT_FLOAT_EQ(table.params[2].value, 31.0f / 255.0f);
    EXPECT_EQ(box->GetText(), "0x1f");

    table.log.clear();
    Commit(*box, "1234567890");
    // The gesture is still opened and closed around a refused entry; only the value call is
    // absent, and the box goes back to its last good text.
    EXPECT_EQ(table.log, (std::vector<std::string>{"begin 2", "end 2"})) << "too long: nothing written";
    EXPECT_EQ(box->GetText(), "0x1f");
}

TEST_F(TextBoxControlledTest, TypedTextThatIsNotWhollyANumberChangesNothingAndStaysSelectedForEditing)
{
    table.params[1] = Discrete("Steps", std::vector<std::string>(16, "s"), 3.0f / 15.0f);
    // The length is passed explicitly because the bytes contain zeros, at which a plain literal
    // would be cut off. The lowest byte comes first, so this is 7.
    table.params[2] = Data("Seed", 4, std::string("\x07\x00\x00\x00", 4));
    struct Case
    {
        int param;
        std::string typed;
        std::string shown; // the box's text afterwards; "" when refused
    };
    // The rows share one table, so accepted values carry over to later rows: parameter 1 goes from
    // 3 to 12 and then to 5, which the checks after the loop rely on.
    for (const Case& c : {Case{1, "abc", ""}, Case{1, "12abc", ""}, Case{1, "", ""}, Case{1, "1 2", ""},
                          Case{2, "", ""}, Case{2, "9x", ""}, Case{1, "12", "12"}, Case{1, " 5 ", "5"},
                          Case{2, "12", "12"}})
    {
        TextBoxControlled* box = Box("data-type=\"dec\"", c.param);
        ASSERT_NE(box, nullptr) << Error();
        const std::string before = box->GetText();
        // Puts the box in the editing state, which a refused entry must keep and an accepted one
        // must end.
        box->SetCurrentlyEditing(true);
        table.log.clear();
        Commit(*box, c.typed);
        // Begin and end entries do not count as writes, so only calls starting with "value " or
        // "data " are looked for.
        const bool written = std::any_of(table.log.begin(), table.log.end(), [](const std::string& call) {
            return call.rfind("value ", 0) == 0 || call.rfind("data ", 0) == 0;
        });
        const std::string label = std::to_string(c.param) + " \"" + c.typed + "\"";
        if (c.shown.empty())
        {
            // The two texts differ after a refusal: the box keeps reporting its old value while
            // the editor still holds what was typed, fully selected.
            EXPECT_EQ(box->GetText(), before) << label;
            EXPECT_FALSE(written) << "nothing written; " << label;
            EXPECT_TRUE(box->IsEditing()) << label;
            EXPECT_EQ(box->GetEditor().getText().toStdString(), c.typed) << label;
            EXPECT_EQ(box->GetEditor().getHighlightedRegion(), juce::Range<int>(0, static_cast<int>(c.typed.size())))
                << label;
            continue;
        }
        EXPECT_TRUE(written) << label;
        EXPECT_EQ(box->GetText(), c.shown) << label;
        EXPECT_FALSE(box->IsEditing()) << label;
    }
    EXPECT_FLOAT_EQ(table.params[1].value, 5.0f / 15.0f);
    EXPECT_EQ(table.params[2].dataText, std::string("\x0c\x00\x00\x00", 4));
}

TEST_F(TextBoxControlledTest, DataParametersTakeTheTextOrTheNumberPaddedToTheirSize)
{
    table.params[1] = Data("Name", 16);
    TextBoxControlled* box = Box("", 1);
    ASSERT_NE(box, nullptr) << Error();
    Commit(*box, "abcde");
    std::vector<std::uint8_t> expected{'a', 'b', 'c', 'd', 'e'};
    // Five characters are followed by eleven zero bytes, and the text read back below must stop
    // before that padding.
    expected.resize(16, 0);
    EXPECT_EQ(table.data.back().bytes, expected);
    EXPECT_EQ(box->GetText(), "abcde");

    table.params[2] = Data("Seed", 8);
    box = Box("data-type=\"dec\"", 2);
    ASSERT_NE(box, nullptr) << Error();
    Commit(*box, "258");
    // 258 is 1 × 256 + 2, so the low byte 2 comes first, then 1, then zeros up to the parameter's
    // eight bytes.
    EXPECT_EQ(table.data.back().bytes, (std::vector<std::uint8_t>{2, 1, 0, 0, 0, 0, 0, 0}));
    // The opposite direction: nothing is committed, and the number must be read from the stored
    // bytes during the build.
    table.params[3] = Data("Seed", 4, std::string("\x02\x01\x00\x00", 4));
    box = Box("data-type=\"dec\"", 3);
    ASSERT_NE(box, nullptr) << Error();
    EXPECT_EQ(box->GetText(), "258");
}

TEST_F(TextBoxControlledTest, EachEditIsOneGestureWithAWritePerKeystroke)
{
    table.params[1] = Data("Name", 16);
    TextBoxControlled* box = Box("", 1);
    ASSERT_NE(box, nullptr) << Error();
    table.log.clear();
    for (const char* key : {"a", "b", "c"})
        Type(*box, key);
    Return(*box);
    // The first keystroke opens the gesture and Return closes it. Each write carries all 16 bytes
    // of the parameter, not just the typed characters.
    EXPECT_EQ(table.log, (std::vector<std::string>{"begin 1", "data 1 16", "data 1 16", "data 1 16", "end 1"}));
    EXPECT_FALSE(box->IsGestureOpen());
}

TEST_F(TextBoxControlledTest, ParametersThatCannotBeTextStopTheBuild)
{
    // Neither data nor a list of items is set, so the first message applies. The second parameter
    // is discrete, but a string data type cannot express its index.
    table.params[1] = DeclarativeUI::Test::FakeParam{};
    table.params[2] = Discrete("Mode", {"a", "b"});
    EXPECT_EQ(Failure<TextBoxControlled>(kBox + "param=\"1\"/>"), "C: TextBox parameter must be data or discrete.");
    EXPECT_EQ(Failure<TextBoxControlled>(kBox + "param=\"2\" data-type=\"string\"/>"),
              "C: TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\".");
}

/** Records the runs the code box appends. */
class RecordingCodeBox : public CodeBox
{
public:
    RecordingCodeBox() : CodeBox("code", TextBoxAttribute{}) {}
    std::vector<std::pair<std::string, juce::uint32>> runs;

protected:
    void AppendRun(const std::string& text, juce::Colour colour) override
    {
        runs.emplace_back(text, colour.getARGB());
        // Passing the run on fills the editor, which the test compares with the code as well as
        // the recorded runs.
        CodeBox::AppendRun(text, colour);
    }
};

TEST(CodeBoxTest, CodeIsColouredByStringsDelimitersAndText)
{
    constexpr juce::uint32 grey = CodeBox::kDelimiterColour;
    constexpr juce::uint32 blue = CodeBox::kTextColour;
    constexpr juce::uint32 orange = CodeBox::kStringColour;
    using Runs = std::vector<std::pair<std::string, juce::uint32>>;
    // Each delimiter is a run of its own, even when two are adjacent, while "a b" stays one run
    // with its space. A string without a closing quote takes everything up to the end, so "/>"
    // turns orange there.
    const std::pair<std::string, Runs> cases[] = {
        {"<a b=\"c\"/>",
         {{"<", grey}, {"a b", blue}, {"=", grey}, {"\"c\"", orange}, {"/", grey}, {">", grey}}},
        {"<a b=\"c/>", {{"<", grey}, {"a b", blue}, {"=", grey}, {"\"c/>", orange}}},
        {"<a>xy", {{"<", grey}, {"a", blue}, {">", grey}, {"xy", blue}}},
        {"", {}},
    };
    for (const auto& [code, runs] : cases)
    {
        // A new box for each row, because the recorded runs are never cleared.
        RecordingCodeBox box;
        box.SetCode(code);
        EXPECT_EQ(box.runs, runs) << code;
        EXPECT_EQ(box.GetEditor().getText().toStdString(), code);
        EXPECT_EQ(box.GetText(), code);
        // Holds for the empty code too: the editor's own text colour is the plain text colour,
        // whichever colour the last run had.
        EXPECT_EQ(box.GetEditor().findColour(juce::TextEditor::textColourId).getARGB(), blue);
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
