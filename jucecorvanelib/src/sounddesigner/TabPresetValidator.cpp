/*
 * Shows the controller's errors and warnings as groups of issues and exports the same lists as
 * comma-separated text. The tab registers as an observer; when a task ends with Validation
 * showing, OnTaskDone rebuilds the groups and resized() lays them out. Group heights drive the
 * layout, so a group that changes its height calls back into resized(). The export goes from a
 * file chooser through WriteResultsFile to WriteValidationResults, and reads the controller's
 * lists rather than the groups on screen.
 */
#include "jucecorvanelib/src/sounddesigner/TabPresetValidator.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetChecks.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "basictools/log/CLog.h"
#include "basictools/stl/StlUtils.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignLog.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

namespace
{
constexpr int kTabPresetValidatorScrollBarThickness = 10;
constexpr int kButtonHeight = 40;
constexpr int kFrameInset = 15;
// Taken off the frame's width to get the groups' width; FillContainer and resized() share it.
constexpr int kContainerMargin = 30;
/** Instrument indexes from here on name no single instrument. */
constexpr std::uint32_t kFirstNonInstrument = 105;

/** Fields are joined by commas and never quoted, so their own commas go. */
std::string WithoutCommas(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

// Writes one row per finding, so a preset with two issues appears twice. Rows follow the list's
// order of codes.
void WriteRows(std::ostream& out, const PresetIssueList& list)
{
    for (const auto& [code, issues] : list.GetIssues())
    {
        const std::string codeName = WithoutCommas(GetIssueName(code));
        for (const PresetIssue& issue : *issues)
        {
            const PresetDataId& id = issue.preset.id;
            // Index 104 is still looked up by name; from 105 on the column stays empty, which
            // keeps the later columns in place.
            const std::string instrument =
                id.instrumentType < kFirstNonInstrument ? GetInstrumentTypeName(id.instrumentType) : std::string();
            out << WithoutCommas(id.name) << ',' << WithoutCommas(id.soundDesigner) << ',' << WithoutCommas(id.pack)
                << ',' << WithoutCommas(instrument) << ',' << WithoutCommas(id.GetType()) << ','
                << WithoutCommas(id.comment) << ',' << codeName << ',' << WithoutCommas(issue.message);
            // Each characteristic adds its values after the message, without its key. The values
            // Warm and Dark append ", Warm, Dark", so the number of fields varies from row to row.
            for (const auto& characteristic : id.characteristics)
            {
                std::vector<std::string> values;
                for (const std::string& value : characteristic.second)
                    values.push_back(WithoutCommas(value));
                out << ", " << stlutils::join(", ", values);
            }
            out << '\n';
        }
    }
}
} // namespace

TabPresetValidator::TabPresetValidator(SoundDesignerModeController& owner, float width, float height)
    : warningsFrame(juce::String(), "Warnings "), errorsFrame(juce::String(), "Errors "), exportButton("Export"), controller(owner)
{
    for (juce::GroupComponent* frame : {&warningsFrame, &errorsFrame})
    {
        frame->setColour(juce::GroupComponent::outlineColourId, juce::Colours::grey);
        frame->setColour(juce::GroupComponent::textColourId, juce::Colours::white);
        frame->setTextLabelPosition(juce::Justification::centred);
        addAndMakeVisible(*frame);
    }
    addAndMakeVisible(exportButton);
    exportButton.addListener(this);

    // This runs resized() before displayWidth is set. IsWide treats an unset function as no
    // display, and with no groups yet both frames are simply hidden.
    setSize(static_cast<int>(width), static_cast<int>(height));
    // False leaves ownership here: the containers are members, and the viewport must not delete
    // them.
    warningsViewport.setViewedComponent(&warningsContainer, false);
    errorsViewport.setViewedComponent(&errorsContainer, false);
    for (juce::Viewport* viewport : {&warningsViewport, &errorsViewport})
    {
        viewport->setLookAndFeel(&lookAndFeel);
        viewport->setScrollBarThickness(kTabPresetValidatorScrollBarThickness);
        addAndMakeVisible(*viewport);
    }

    // Defaults for the two replaceable functions. The display can be missing, and zero then
    // selects the stacked layout.
    displayWidth = [] {
        const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        return display != nullptr ? display->userArea.getWidth() : 0;
    };
    fileChooser = [this](FileChosen answer) {
        // Held in a member because the dialog outlasts this call. The callback captures only the
        // answer function, and reports a cancelled dialog as an empty path.
        nativeChooser = std::make_unique<juce::FileChooser>("Export validation results", juce::File(), "*.csv");
        const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                          juce::FileBrowserComponent::warnAboutOverwriting;
        nativeChooser->launchAsync(flags, [answer](const juce::FileChooser& chooser) {
            const juce::File file = chooser.getResult();
            answer(file == juce::File() ? std::string() : file.getFullPathName().toStdString());
        });
    };
    controller.AddObserver(this);
}

TabPresetValidator::~TabPresetValidator()
{
    // Leaves the observer list first, so the controller cannot notify a tab that is being
    // destroyed. The groups, which were given references to the controller and this tab, go next,
    // and then the viewports release the containers and the look.
    auto& observers = controller.observers;
    observers.erase(std::remove(observers.begin(), observers.end(), static_cast<ObserverSoundDesigner*>(this)),
                    observers.end());
    exportButton.removeListener(this);
    warningsContainer.ClearGroups();
    errorsContainer.ClearGroups();
    warningsViewport.setViewedComponent(nullptr, false);
    errorsViewport.setViewedComponent(nullptr, false);
    warningsViewport.setLookAndFeel(nullptr);
    errorsViewport.setLookAndFeel(nullptr);
}

void TabPresetValidator::OnTaskDone(const int& currentTab)
{
    // Tab stores 0 for Validation. A task that ends on another page leaves the groups as they
    // were.
    if (currentTab != 0)
        return;
    try
    {
        // Both sides are emptied before either is filled, so a list that has become empty leaves
        // no old groups behind.
        warningsContainer.ClearGroups();
        errorsContainer.ClearGroups();
        // The worker has ended: nothing writes the lists now.
        if (!controller.warnings.Empty())
            FillContainer(warningsContainer, controller.warnings);
        if (!controller.errors.Empty())
            FillContainer(errorsContainer, controller.errors);
        if (!controller.warnings.Empty() || !controller.errors.Empty())
            resized();
    }
    catch (const std::exception& e)
    {
        CLOG(kSoundDesignLog, CLog::kError, "Showing the validation failed: ", e.what());
    }
}

void TabPresetValidator::FillContainer(PresetValidatorContainer& container, const PresetIssueList& issues)
{
    const int width = getWidth() - kContainerMargin;
    int y = 0;
    // The groups share the lists' findings: a later change of the lists
    // copies what it changes and leaves the groups' snapshots alone.
    for (const auto& [code, list] : issues.GetIssues())
    {
        // The comparison includes kLastFixableCode itself. Each group is offered half the tab's
        // height, but the stacking below uses the height it actually took.
        auto group = std::make_unique<GroupPresetToValidate>(
            code, list, code <= GroupPresetToValidate::kLastFixableCode, controller, static_cast<float>(width),
            static_cast<float>(getHeight()) * 0.5f, *this);
        group->setBounds(0, y, width, group->getHeight());
        y += group->getHeight();
        // Lets a group ask for a new layout: resized() restacks all groups from their current
        // heights.
        group->layoutChanged = [this] { resized(); };
        container.AddGroup(std::move(group));
    }
    // The container must be as tall as its groups together, or the viewport could not scroll to
    // the last ones.
    container.setSize(getWidth(), container.GetGroupsHeight());
}

// Searches both containers, since the single selection spans errors and warnings. A null keep
// clears every selection.
void TabPresetValidator::DeselectOtherGroups(const GroupPresetToValidate* keep)
{
    for (PresetValidatorContainer* container : {&errorsContainer, &warningsContainer})
    {
        for (const auto& group : container->GetGroups())
        {
            if (group.get() != keep && group->GetList().getNumSelectedRows() > 0)
                group->GetList().deselectAllRows();
        }
    }
}

// Wide means at least half the display: on 1920 pixels a tab of 960 is wide and one of 959 is not.
// An unknown display width counts as narrow.
bool TabPresetValidator::IsWide() const
{
    const int width = displayWidth ? displayWidth() : 0;
    return width > 0 && getWidth() >= width / 2;
}

void TabPresetValidator::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const bool nE = !errorsContainer.GetGroups().empty();
    const bool nW = !warningsContainer.GetGroups().empty();
    const bool wide = IsWide();

    // Places one side, or hides its three components together when it has no groups.
    const auto place = [](juce::GroupComponent& frame, juce::Viewport& viewport, PresetValidatorContainer& container,
                          bool shown, juce::Rectangle<int> area) {
        frame.setVisible(shown);
        viewport.setVisible(shown);
        container.setVisible(shown);
        if (!shown)
            return;
        frame.setBounds(area);
        viewport.setBounds(area.getX() + kFrameInset, area.getY() + kFrameInset, area.getWidth() - kFrameInset,
                           area.getHeight() - 2 * kFrameInset);
        // In an area 400 wide the viewport gets 385 and the groups 370, which leaves 15 pixels for
        // the scroll bar of 10.
        const int groupWidth = area.getWidth() - kContainerMargin;
        int y = 0;
        for (const auto& group : container.GetGroups())
        {
            // Only position and width are imposed; the height remains the group's own, and the
            // running sum becomes the container's height.
            group->setBounds(0, y, groupWidth, group->getHeight());
            y += group->getHeight();
        }
        container.setBounds(kFrameInset, kFrameInset, groupWidth, y);
    };

    // Each side's area depends on whether the other has groups. At 1000 by 800 with both, stacked
    // frames are 380 high, meeting at y 380 and ending at 760, where the export button begins;
    // wide ones are 500 by 760 each. A side alone takes the full width.
    juce::Rectangle<int> errorsArea;
    if (nW && !wide)
        errorsArea = {0, 0, w, h / 2 - 20};
    else if (nW)
        errorsArea = {0, 0, w / 2, h - kButtonHeight};
    else
        errorsArea = {0, 0, w, h - kButtonHeight};
    place(errorsFrame, errorsViewport, errorsContainer, nE, errorsArea);

    juce::Rectangle<int> warningsArea;
    if (nE && !wide)
        warningsArea = {0, h / 2 - 20, w, h / 2 - 20};
    else if (nE)
        warningsArea = {w / 2, 0, w / 2, h - kButtonHeight};
    else
        warningsArea = {0, 0, w, h - kButtonHeight};
    place(warningsFrame, warningsViewport, warningsContainer, nW, warningsArea);

    exportButton.setBounds(0, h - kButtonHeight, w, kButtonHeight);
}

void TabPresetValidator::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(kBackground));
}

void TabPresetValidator::buttonClicked(juce::Button* button)
{
    if (button == &exportButton)
        ExportValidationResults();
}

void TabPresetValidator::ExportValidationResults()
{
    if (!fileChooser)
        return;
    // The answer arrives later, and the safe pointer turns null if the tab has been deleted in the
    // meantime.
    juce::Component::SafePointer<TabPresetValidator> self(this);
    fileChooser([self](const std::string& path) {
        if (self == nullptr || path.empty())
            return;
        self->WriteResultsFile(path);
    });
}

void TabPresetValidator::WriteResultsFile(const std::string& path)
{
    // An existing file is emptied on opening. Failure to open is shown to the user as well as
    // logged.
    std::ofstream file(path, std::ios::out | std::ios::trunc);
    if (!file)
    {
        CLOG(kSoundDesignLog, CLog::kError, "Cannot open ", path);
        controller.SetMessage("Error when trying to open file", SoundDesignerModeController::kError);
        controller.ShowMessage();
        return;
    }
    try
    {
        // An issue code without a name throws from here. The exception is logged, and the file
        // keeps the rows written before it.
        WriteValidationResults(file);
    }
    catch (const std::exception& e)
    {
        CLOG(kSoundDesignLog, CLog::kError, "Writing ", path, " failed: ", e.what());
    }
}

void TabPresetValidator::WriteValidationResults(std::ostream& out) const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the local struct instead of the shared one that std::localtime returns.
    localtime_r(&now, &local);
    std::ostringstream date;
    // The classic locale keeps the date's form independent of the global locale.
    date.imbue(std::locale::classic());
    date << std::put_time(&local, "%c");

    out << "Validation of bank " << controller.GetPackName() << " on " << date.str() << '\n';
    out << '\n';
    out << "Preset,Designer,Bank,Instrument,Type,Comment,Error Type,Error Message,Styles\n";
    // Errors come first, then a blank line and the warnings; both blocks share the one header row.
    WriteRows(out, controller.errors);
    out << '\n';
    WriteRows(out, controller.warnings);
    out << '\n';
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
