/*
 * Edits per-voice offsets for a set of parameters, one parameter at a time. Parameter 0 selects
 * which one is shown, the following ones hold the offsets as raw floats, and optional last ones
 * drive a LED per voice. A moved slider writes the whole row back through WriteSliders, while a
 * model change flows the other way through UpdateViewFromModel; the mUpdatingFromModel flag keeps
 * the two from feeding each other. Export and Import carry the offsets of all selectable
 * parameters as text, one line each.
 */
#include "jucecorvanelib/src/widgets/DispersionPanel.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/buttons/Led.h"
#include "jucecorvanelib/src/widgets/inputs/Combobox.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr const char* kConstructor = "Corvane::JuceCorvaneLib::DispersionPanel::DispersionPanel";
const juce::Colour kBlack(0xFF000000u);
const juce::Colour kWhite(0xFFFFFFFFu);

// Six decimals in the classic locale, so 0.25 gives "0.250000" whatever the user's language.
// ReadFloat relies on the same decimal point when the text is imported again.
std::string Fixed(float value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(6) << value;
    return out.str();
}

/** The whole piece as a number in the classic locale, else false. */
bool ReadFloat(const std::string& piece, float& value)
{
    std::istringstream in(piece);
    in.imbue(std::locale::classic());
    in >> value;
    // An empty piece fails here as well as one that does not start with a number.
    if (in.fail())
        return false;
    in >> std::ws;
    // Trailing blanks are accepted, other leftovers are not: "0.5 " passes, "0.5x" does not.
    return in.eof();
}
} // namespace

// -- Slider -----------------------------------------------------------------------------

DispersionSlider::DispersionSlider(const std::string& name, DispersionPanel& panel)
    : IUncontrolledSlider(name), mPanel(panel)
{
    mBipolar = true;
    mVertical = 1;
    mBarColour = juce::Colour(0xFF555555u);
    GetCurrentDrawable().SetBackgroundColour(kBlack);
    GetCurrentDrawable().SetTextColour(kWhite);
    GetCurrentDrawable().SetFont(juce::Font(25.0f), true);
    setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    // Shown only: a new slider must not overwrite the stored offsets.
    SetText(Fixed(mValue));
}

DispersionSlider::~DispersionSlider() = default;

void DispersionSlider::SetValue(float value)
{
    mValue = value;
    SetText(Fixed(value));
    Repaint();
    if (!mPanel.IsUpdatingFromModel())
        mPanel.WriteSliders();
}

void DispersionSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    // Goes through SetValue, so the reset is also written to the selected parameter.
    SetValue(0.0f);
}

// -- Panel ------------------------------------------------------------------------------

DispersionPanel::DispersionPanel(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                 std::vector<int> paramIds, std::vector<std::string> titles, int voiceCount)
    : SmartComponent(name),
      IViewControlled(generator, paramIds, this),
      ISmartComponentListener(name + "_Listener"),
      mParamIds(std::move(paramIds)),
      mTitles(std::move(titles))
{
    // Gives both lists the same length, missing titles becoming empty, so that one index is valid
    // in either.
    mTitles.resize(mParamIds.size());
    const auto selection = std::find(mTitles.begin(), mTitles.end(), kSelectionTitle);
    const int selectionId =
        selection == mTitles.end() ? -1 : mParamIds[static_cast<std::size_t>(selection - mTitles.begin())];
    // The selection has to come first because the other methods read controller 0 as the selection
    // and 1 + s as the offsets of choice s. The tests run from left to right, so front() and the
    // controller are not touched when the list is empty.
    if (mParamIds.empty() || mParamIds.front() != selectionId || selectionId < 0 ||
        !GetParameterControllerAt(0).IsDiscrete())
        throw CException("[DispersionPanel] Dispersion panel must define a discrete parameter named "
                         "Dispersion_ParameterSelection",
                         kConstructor, __LINE__);
    mSelector = std::make_unique<Combobox>(name + "_ParameterSelection", generator, selectionId);
    mResetButton = std::make_unique<Button>(name + "_ResetButton", false);
    mExportButton = std::make_unique<Button>(name + "_ExportButton", false);
    mImportButton = std::make_unique<Button>(name + "_ImportButton", false);
    mSelectionCount = GetParameterControllerAt(0).GetNbItems();
    const auto count = static_cast<std::int64_t>(mParamIds.size());
    // Kept in 64 bits, so that adding a very large voice count to the selection count below cannot
    // overflow an int.
    const std::int64_t voices = std::max(voiceCount, 0);
    // With 3 choices and 4 voices, 4 or 8 parameters are accepted: index 0 selects, 1 to 3 hold
    // offsets, and 4 to 7, when present, feed the LEDs.
    if (count != mSelectionCount + 1 && count != mSelectionCount + 1 + voices)
        throw CException("[DispersionPanel] Dispersion panel must define as many parameter as the number of discrete "
                         "value of Dispersion_ParameterSelection + 1. It can also defines nb-voices extra parameters "
                         "for voice led feedbacks",
                         kConstructor, __LINE__);

    if (count == mSelectionCount + 1 + voices)
        for (int v = 0; v < voices; ++v)
        {
            auto led = std::make_unique<Led>(name + "_VoiceLed_" + std::to_string(v), generator,
                                             mParamIds[static_cast<std::size_t>(mSelectionCount + 1 + v)]);
            // Same column as the voice's slider, 90 pixels apart from x = 320: voice 2 sits at x =
            // 500, its LED below its slider.
            led->setBounds(320 + 90 * v, 120, 70, 70);
            led->GetBackground().SetColour(kBlack);
            led->GetForeground().SetColour(juce::Colour(0xFFFF0000u));
            led->setVisible(true);
            mLeds.push_back(std::move(led));
        }
    mSelector->setBounds(0, 0, 300, 75);
    mSelector->GetCurrentDrawable().SetFont(juce::Font(30.0f), true);
    mSelector->GetCurrentDrawable().SetTextColour(kWhite);
    mSelector->setVisible(true);
    const struct
    {
        Button* button;
        int x;
        const char* text;
    } buttons[] = {{mResetButton.get(), 0, "RST"}, {mExportButton.get(), 100, "EXP"}, {mImportButton.get(), 200, "IMP"}};
    for (const auto& b : buttons)
    {
        b.button->setBounds(b.x, 120, 100, 70);
        b.button->SetText(b.text);
        b.button->SetNormalColour(kBlack);
        b.button->SetStateTextColours(kWhite, kWhite, kWhite, kWhite);
        // The destructor removes this registration again while the buttons still exist.
        b.button->AddListener(this);
    }
    // There is a slider for each voice even when no LED parameters were given. Their number also
    // sets how many floats WriteSliders stores.
    for (int v = 0; v < voices; ++v)
    {
        auto slider = std::make_unique<DispersionSlider>("Dispersion_Voice_" + std::to_string(v), *this);
        slider->setBounds(320 + 90 * v, 0, 70, 100);
        slider->setVisible(true);
        mSliders.push_back(std::move(slider));
    }
}

DispersionPanel::~DispersionPanel()
{
    // The parts are members: out of the named children before they go.
    for (SmartComponent* part : Parts())
        DetachNamedChild(part);
    for (Button* button : {mResetButton.get(), mExportButton.get(), mImportButton.get()})
        button->RemoveListener(this);
}

std::unique_ptr<DispersionPanel> DispersionPanel::Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const int voices = XMLUtils::TruncateToInt(XMLUtils::GetComputedAttribute(
        "nb-voices", &node, context.GetStyledNode(&node), context.GetDoubleConstants(), "", INT_MAX));
    std::vector<int> ids = params.paramIndices;
    // Falls back to the single parameter when the element yields no list.
    if (ids.empty() && params.paramIndex >= 0)
        ids.push_back(params.paramIndex);
    return std::make_unique<DispersionPanel>(name, &builder, ids, params.entries, voices);
}

// Non-owning pointers to all controls. Loading and destruction both use this list, so whatever is
// added as a named child is also detached.
std::vector<DeclarativeUI::SmartComponent*> DispersionPanel::Parts() const
{
    std::vector<SmartComponent*> parts{mSelector.get(), mResetButton.get(), mExportButton.get(), mImportButton.get()};
    for (const auto& slider : mSliders)
        parts.push_back(slider.get());
    for (const auto& led : mLeds)
        parts.push_back(led.get());
    return parts;
}

void DispersionPanel::UpdateAfterChildrenLoading()
{
    // The parts join before the base class step, so they are already in place when it runs.
    for (SmartComponent* part : Parts())
    {
        addAndMakeVisible(part);
        AddNamedChild(part);
    }
    SmartComponent::UpdateAfterChildrenLoading();
}

// The result may lie outside the choices, so callers check it against mSelectionCount before using
// it as an index.
int DispersionPanel::ShownSelection() const
{
    return GetParameterControllerAt(0).GetDiscreteIndex();
}

// Takes a position in the parameter list, not a parameter id. Bytes that do not fill a float are
// dropped, so 10 bytes give 2 values. The copy avoids reading floats from a buffer that may not be
// aligned for them.
std::vector<float> DispersionPanel::FloatsOf(int paramIndex) const
{
    const auto bytes = GetParameterControllerAt(static_cast<std::size_t>(paramIndex)).GetDataValue();
    std::vector<float> values(bytes.size / sizeof(float));
    if (!values.empty())
        std::memcpy(values.data(), bytes.data, values.size() * sizeof(float));
    return values;
}

void DispersionPanel::WriteFloats(int paramIndex, const std::vector<float>& values)
{
    std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
    if (!values.empty())
        std::memcpy(bytes.data(), values.data(), bytes.size());
    SetParamData(mParamIds[static_cast<std::size_t>(paramIndex)], bytes, true);
}

// Stores one float per slider, in voice order, in the parameter of the current choice: choice 2 is
// written to index 3.
void DispersionPanel::WriteSliders()
{
    const int s = ShownSelection();
    if (s < 0 || s >= mSelectionCount)
        return;
    std::vector<float> values;
    for (const auto& slider : mSliders)
        values.push_back(slider->GetValue());
    WriteFloats(1 + s, values);
}

// The id is ignored: a new selection and new offsets both lead to a reload of the shown row.
void DispersionPanel::UpdateViewFromModel(int)
{
    const int s = ShownSelection();
    if (s < 0 || s >= mSelectionCount)
        return;
    const std::vector<float> values = FloatsOf(1 + s);
    // Set for the rest of the scope and restored on leaving it, so the SetValue calls below update
    // the display without writing back.
    const juce::ScopedValueSetter<bool> updating(mUpdatingFromModel, true);
    for (std::size_t i = 0; i < values.size() && i < mSliders.size(); ++i)
        mSliders[i]->SetValue(values[i]);
}

void DispersionPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // Resets the shown parameter, not the others. Each SetValue stores the whole row, so with 4
    // voices the parameter is written 4 times.
    if (component == mResetButton.get())
        for (const auto& slider : mSliders)
            slider->SetValue(0.0f);
    else if (component == mExportButton.get())
        Export();
    else if (component == mImportButton.get())
        Import();
}

// Writes lines such as "Title : 0.250000, -0.100000". The separators " : " and ", " are the ones
// ImportText searches for, so they must change together.
std::string DispersionPanel::ExportText() const
{
    std::string text;
    for (int s = 0; s < mSelectionCount; ++s)
    {
        text += mTitles[static_cast<std::size_t>(1 + s)] + " : ";
        const std::vector<float> values = FloatsOf(1 + s);
        for (std::size_t i = 0; i < values.size(); ++i)
            text += (i == 0 ? "" : ", ") + Fixed(values[i]);
        text += "\n";
    }
    return text;
}

void DispersionPanel::ImportText(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        // getline leaves the carriage return of files with Windows line ends, which would
        // otherwise become part of the title or the last number.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Without a separator the whole line is taken as the title; if that matches a parameter,
        // the line is then reported as invalid.
        const auto colon = line.find(" : ");
        const std::string title = line.substr(0, colon);
        // Only the dispersed parameters take offsets.
        const auto begin = mTitles.begin() + 1;
        // Leaves out the selection at index 0 and the LED parameters after the offsets. Lines with
        // other titles are passed over silently.
        const auto end = mTitles.begin() + 1 + mSelectionCount;
        const auto found = std::find(begin, end, title);
        if (found == end)
            continue;
        const int index = static_cast<int>(found - mTitles.begin());
        std::vector<float> values;
        bool valid = colon != std::string::npos;
        std::string rest = valid ? line.substr(colon + 3) : std::string();
        // For "0.5, 1" the first piece ends at position 3 and the next starts at 5. The test is <=
        // so that a list ending in ", " still yields an empty last piece, which ReadFloat refuses.
        for (std::size_t start = 0; valid && start <= rest.size();)
        {
            const auto comma = rest.find(", ", start);
            float value = 0.0f;
            valid = ReadFloat(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start), value);
            values.push_back(value);
            if (comma == std::string::npos)
                break;
            start = comma + 2;
        }
        if (!valid)
        {
            CLOG("gui", CLog::kWarning, getName().toStdString(), ": dispersion line skipped, not a list of numbers: ",
                 line);
            // The line is dropped as a whole, so a parameter is never filled from a half-read
            // list; the lines after it are still processed.
            continue;
        }
        // Never more values than voices, nor than the parameter holds.
        const int size = GetParameterControllerAt(static_cast<std::size_t>(index)).GetDataSize();
        // With 8 sliders and a parameter of 16 bytes, 4 values are kept. When no positive size is
        // reported, the number of sliders is the limit.
        std::size_t keep = mSliders.size();
        if (size > 0)
            keep = std::min(keep, static_cast<std::size_t>(size) / sizeof(float));
        if (values.size() > keep)
            values.resize(keep);
        WriteFloats(index, values);
    }
}

void DispersionPanel::Export()
{
    FileNavigator::Request request;
    request.mode = FileNavigator::Mode::kSave;
    request.title = "Export";
    request.patterns = "*";
    // Becomes null if the panel is deleted before the chooser answers, which the callback checks
    // before using it.
    juce::Component::SafePointer<DispersionPanel> self(this);
    FileNavigator::ShowChooser(
        request,
        [self](const juce::Array<juce::File>& chosen) {
            if (self == nullptr || chosen.isEmpty())
                return;
            // The text is built when the file has been chosen, so it holds the offsets of that
            // moment. The arguments ask for UTF-8 without a byte order mark and with plain
            // newlines.
            if (!chosen.getFirst().replaceWithText(juce::String::fromUTF8(self->ExportText().c_str()), false, false,
                                                   "\n"))
                CLOG("gui", CLog::kError, self->getName().toStdString(), ": cannot write ",
                     chosen.getFirst().getFullPathName().toStdString());
        },
        mDialog);
}

void DispersionPanel::Import()
{
    FileNavigator::Request request;
    request.mode = FileNavigator::Mode::kFile;
    request.title = "Import";
    request.patterns = "*";
    juce::Component::SafePointer<DispersionPanel> self(this);
    FileNavigator::ShowChooser(
        request,
        [self](const juce::Array<juce::File>& chosen) {
            if (self == nullptr || chosen.isEmpty())
                return;
            // A file that cannot be read gives an empty string, and ImportText then changes
            // nothing.
            self->ImportText(chosen.getFirst().loadFileAsString().toStdString());
        },
        mDialog);
}

} // namespace Corvane::JuceCorvaneLib
