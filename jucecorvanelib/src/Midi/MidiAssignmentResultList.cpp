// The MIDI assignment list: construction, the rows and how they follow the
// manager's notices, and their layout.
#include "jucecorvanelib/src/Midi/MidiAssignmentResultList.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/log/CLog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr int kCentred = 36;
constexpr int kCentredLeft = 33;
// Read by juce::Colour as ARGB: alpha 0x16 is 22 of 255, a white veil of about 9 percent.
constexpr juce::uint32 kControlBackground = 0x16FFFFFFu;
constexpr juce::uint32 kTransparentWhite = 0x00FFFFFFu;
// Storing a range end with 7 bits shifts it by at most half a step, 0.5 / 127 or about 0.004, so
// rounding alone stays below this and does not reload a slider.
constexpr float kReloadThreshold = 0.01f;

// Header and rows have separate justifications because the Min and Max titles are placed
// differently from the values below them.
struct ColumnSpec
{
    const char* title;
    float width;
    int headerJustification;
    int rowJustification;
};
// The widths are fractions that add up to 1: 0.1 + 0.15 + 0.35 + 0.2 + 0.2. LayOutRow picks its
// columns by position, so a change of order here must be followed there.
constexpr ColumnSpec kColumns[] = {{"Ch", 0.1f, kCentred, kCentred},
                                   {"CC", 0.15f, kCentred, kCentred},
                                   {"Control", 0.35f, kCentredLeft, kCentredLeft},
                                   {"Min", 0.2f, kCentredLeft, kCentred},
                                   {"Max", 0.2f, kCentredLeft, kCentred}};
} // namespace

std::vector<ResultListColumn> MidiAssignmentResultList::MakeColumns(bool header)
{
    std::vector<ResultListColumn> columns;
    for (const ColumnSpec& spec : kColumns)
    {
        ResultListColumn column;
        column.title = spec.title;
        column.widthFraction = spec.width;
        column.justification = header ? spec.headerJustification : spec.rowJustification;
        columns.push_back(std::move(column));
    }
    return columns;
}

// An absent assignment-changed parameter comes as the unsigned form of -1, and the cast hands it
// to the base as plain -1.
MidiAssignmentResultList::MidiAssignmentResultList(const std::string& name, const ResultListAttributes& attributes,
                                                   const Settings& settings, IPresetManager* presetManager,
                                                   IMidiAssignmentManager& manager,
                                                   DeclarativeUI::IParameterControllerGenerator& generator,
                                                   DeclarativeUI::SShared& context)
    : ResultList(name, attributes, this),
      IViewControlled(&generator, static_cast<std::int32_t>(manager.GetAssignmentChangedParamId()), this),
      mSettings(settings),
      mPresetManager(presetManager),
      mManager(manager),
      mGenerator(generator),
      mContext(context)
{
    // The first rebuild replaces this empty row.
    mRows.emplace_back();
    // Each listener added here is removed in the destructor; the preset manager is optional, the
    // MIDI manager is not.
    mManager.AddListener(this);
    if (mPresetManager != nullptr)
        mPresetManager->AddListener(this);
    SetColumns(MakeColumns(false));
    SetDeleteAllowed(!mSettings.controllerEditMode);
    SetExtraRows(0);
    SetMarqueeEnabled(true);
}

// The timer and the notices are shut off first, so that nothing can reach the rows while they go.
// The rows and the pending replacement own parameter controllers made with this list as an
// argument, so they are released while the list is still whole.
MidiAssignmentResultList::~MidiAssignmentResultList()
{
    stopTimer(kRowTimer);
    // Null until InitAfterAllGUILoaded has found the button, which need not have happened.
    if (mLearnButton != nullptr)
        mLearnButton->RemoveListener(this);
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(this);
    mManager.RemoveListener(this);
    mPending.reset();
    mRows.clear();
}

// Without a MIDI manager a plain component of the same name takes the list's place, so the caller
// still gets something to lay out.
std::unique_ptr<DeclarativeUI::SmartComponent> MidiAssignmentResultList::Create(XmlNode& node,
                                                                               const std::string& name,
                                                                               DeclarativeUI::UIBuilder& builder)
{
    IMidiAssignmentManager* manager = builder.GetMidiAssignmentManager();
    if (manager == nullptr)
    {
        static bool logged = false;
        // The flag is static, so the warning appears once per run, with the name of the first list
        // affected.
        if (!std::exchange(logged, true))
            CLOG("gui", CLog::kWarning, "no MIDI assignment manager: ", name, " is built as a plain component");
        return std::make_unique<DeclarativeUI::SmartComponent>(name);
    }
    DeclarativeUI::SShared& context = builder.GetContext();
    const XmlNode* style = context.GetStyledNode(&node);
    const auto& constants = context.GetDoubleConstants();
    Settings s;
    s.sliderMargin =
        XMLUtils::GetAttribute<int>("slider-margin", &node, style, 2, constants, std::numeric_limits<int>::max());
    s.sliderTextColour =
        ZColour::GetColourAttributeOr("slider-text-color", &node, style, juce::Colour(0xFFFFFFFFu), context);
    s.controllerEditMode = XMLUtils::GetBoolAttributeOr("controller-edit-mode", &node, style, false, constants);
    // The member's own initial value serves as the default, so an absent attribute leaves the
    // colour that Settings starts with.
    s.sliderEmptyColour = ZColour::GetColourAttributeOr("slider-empty-color", &node, style, s.sliderEmptyColour, context);
    s.sliderFillColour = ZColour::GetColourAttributeOr("slider-fill-color", &node, style, s.sliderFillColour, context);
    s.sliderBorderColour =
        ZColour::GetColourAttributeOr("slider-border-color", &node, style, s.sliderBorderColour, context);
    s.sliderBorderThickness = XMLUtils::GetAttribute<float>("slider-border-thickness", &node, style, 1.0f, constants,
                                                            std::numeric_limits<float>::max());
    s.sliderBackgroundTransparency = XMLUtils::GetAttribute<float>(
        "slider-background-transparency", &node, style, 0.0f, constants, std::numeric_limits<float>::max());
    // The builder is passed as the parameter controller generator too. The list goes on using it
    // and the context after this returns, so both must outlive the list.
    return std::make_unique<MidiAssignmentResultList>(name, GetResultListAttribute(node, builder, name), s,
                                                      builder.GetPresetManager(), *manager, builder, context);
}

// The learn button is looked up by name, so this has to wait until the other components exist.
void MidiAssignmentResultList::InitAfterAllGUILoaded()
{
    ResultList::InitAfterAllGUILoaded();
    mLearnButton = mContext.GetRequiredComponentAs<Button>(kLearnButtonName, getName().toStdString(), {});
    mLearnButton->AddListener(this);
    ResetHover();
    LayOutFully();
}

// The flag is set for this one layout, where UpdateChildrenBounds passes it on to suppress
// scrolling. It is dropped before mListChanged runs, so a layout started from there behaves
// normally.
void MidiAssignmentResultList::LayOutFully()
{
    mFullLayout = true;
    UpdateChildrenBounds();
    mFullLayout = false;
    repaint();
    mListChanged();
}

void MidiAssignmentResultList::OnCurrentPresetChanged()
{
    ResetHover();
    LayOutFully();
}

std::unique_ptr<IParameterController> MidiAssignmentResultList::MakeParameter(std::int32_t paramId)
{
    return mGenerator.CreateParameterController(paramId, this, this);
}

// Answers the first match, or -1. A row whose assignment was removed holds -1 for controller and
// channel, so a search for a real pair passes over it.
int MidiAssignmentResultList::FindRow(std::int32_t controller, std::int32_t channel) const
{
    for (std::size_t i = 0; i < mRows.size(); ++i)
    {
        if (mRows[i].HasPair(controller, channel))
            return static_cast<int>(i);
    }
    return -1;
}

// Builds a row with its four controls, either taken over from the recycled row or newly made. The
// range comes from the configuration and not from the caller, so it is the rounded one: an end set
// to 0.5 shows as 64 / 127, about 0.504.
MidiAssignmentRow MidiAssignmentResultList::MakeCompleteRow(std::unique_ptr<IParameterController> parameter,
                                                            std::int32_t paramId, std::int32_t controller,
                                                            std::int32_t channel, MidiAssignmentRow* recycled)
{
    const bool fallback = mSettings.controllerEditMode;
    const std::string id = std::to_string(paramId);
    MidiAssignmentRow row;
    // Controls are taken over as a full set or not at all. A row that lost its sliders when its
    // assignment was removed does not qualify, nor does one whose control is in the middle of a
    // change.
    if (recycled != nullptr && recycled->minSlider != nullptr && recycled->maxSlider != nullptr
        && recycled->channelSelector != nullptr && recycled->controllerBox != nullptr && !recycled->IsControlEditing())
    {
        // Text editors are costly to make and destroy: a rebuild re-points the old rows' controls.
        row.minSlider = std::move(recycled->minSlider);
        row.maxSlider = std::move(recycled->maxSlider);
        row.channelSelector = std::move(recycled->channelSelector);
        row.controllerBox = std::move(recycled->controllerBox);
        // The names contain the parameter id and must follow the same pattern as in
        // CreateControls, or a reused control would go by its old parameter.
        row.minSlider->setName("Param_" + id + "_Min_Slider");
        row.maxSlider->setName("Param_" + id + "_Max_Slider");
        row.channelSelector->setName("Channel_Selector_" + id);
        row.controllerBox->setName("CC_Selector_" + id);
        row.minSlider->Retarget(parameter.get(), controller, channel);
        row.maxSlider->Retarget(parameter.get(), controller, channel);
        row.channelSelector->SetAssignment(controller, channel);
        row.controllerBox->Retarget(controller, channel);
    }
    else
    {
        CreateControls(row, parameter.get(), paramId, controller, channel);
    }
    const MidiAssignmentConfig& table = mManager.GetCurrentMIDIConfig(fallback);
    // The sliders were given the raw pointer above. Moving the unique_ptr leaves the object where
    // it is, and from here the row owns it and must keep it as long as its sliders.
    row.parameter = std::move(parameter);
    row.paramId = paramId;
    row.channel = channel;
    row.controller = controller;
    row.min = table.GetControllerMin(controller, channel);
    row.max = table.GetControllerMax(controller, channel);
    row.stale = false;
    return row;
}

// The fallback flag is fixed when a control is made. All rows of a list share it, which is why
// MakeCompleteRow can pass controls from one row to another without setting it again.
void MidiAssignmentResultList::CreateControls(MidiAssignmentRow& row, const IParameterController* parameter,
                                              std::int32_t paramId, std::int32_t controller, std::int32_t channel)
{
    const bool fallback = mSettings.controllerEditMode;
    const std::string id = std::to_string(paramId);
    row.minSlider = std::make_unique<MidiMinMaxSlider>("Param_" + id + "_Min_Slider", mManager, parameter,
                                                       controller, channel, MidiMinMaxSlider::kMin, fallback);
    row.maxSlider = std::make_unique<MidiMinMaxSlider>("Param_" + id + "_Max_Slider", mManager, parameter,
                                                       controller, channel, MidiMinMaxSlider::kMax, fallback);
    row.channelSelector =
        std::make_unique<MidiAssignementChannel>("Channel_Selector_" + id, mManager, controller, channel, fallback);
    row.controllerBox =
        std::make_unique<MidiAssignementCC>("CC_Selector_" + id, mManager, controller, channel, fallback);
}

// Goes through all 16 * 130 = 2080 pairs instead of the hash table, which has no order, so the
// rows come out sorted by channel and then by controller.
void MidiAssignmentResultList::RebuildAllRows()
{
    const bool fallback = mSettings.controllerEditMode;
    const MidiAssignmentConfig& table = mManager.GetCurrentMIDIConfig(fallback);
    // The old rows lend their controls to the new ones; what is left goes with them.
    std::vector<MidiAssignmentRow> old = std::move(mRows);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. Until the new
    // rows are complete, the list counts as empty and not as half built.
    mRows.clear();
    std::vector<MidiAssignmentRow> rows;
    for (std::int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
    {
        for (std::int32_t controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel; ++controller)
        {
            // In controller edit mode the list shows just the entries marked editable.
            if (!table.HasController(controller, channel)
                || (fallback && !table.IsControllerEditable(controller, channel)))
                continue;
            const std::int32_t paramId = table.GetParamForController(controller, channel);
            // Old rows are matched by position, not by assignment: the fourth new row takes the
            // controls of the fourth old one. Rows beyond the old count get new controls.
            MidiAssignmentRow* recycled = rows.size() < old.size() ? &old[rows.size()] : nullptr;
            rows.push_back(MakeCompleteRow(MakeParameter(paramId), paramId, controller, channel, recycled));
        }
    }
    // A replacement recorded for the old rows has nothing to replace now.
    mPending.reset();
    mRows = std::move(rows);
    // Destroys the controls nobody took over, which also removes them from the list before it is
    // laid out again.
    old.clear();
    repaint();
    UpdateChildrenBounds();
}

void MidiAssignmentResultList::OnMidiConfigChanged()
{
    RebuildAllRows();
}

// The fallback configuration is what the rows show in controller edit mode; in the normal mode its
// changes do not concern them.
void MidiAssignmentResultList::OnFallbackMidiConfigChanged()
{
    if (mSettings.controllerEditMode)
        RebuildAllRows();
}

void MidiAssignmentResultList::ClearSelectionQuietly()
{
    SetSelection({}, false);
    SetHighlightedRow(-1);
}

// An index out of range is ignored. The erase destroys the row's controls and moves all later rows
// up by one.
void MidiAssignmentResultList::RemoveRowAt(int index)
{
    if (index < 0 || index >= GetNbRows())
        return;
    mRows.erase(mRows.begin() + index);
}

// Follows the parameter selected for learning: its row is selected, or a placeholder row is added
// if it has none. With -1 the selection and the placeholders go and nothing takes their place.
void MidiAssignmentResultList::OnMidiSelectedParamChanged(std::int32_t paramId, bool fallback)
{
    if (fallback != mSettings.controllerEditMode)
        return;
    const std::vector<int> saved = GetSelection();
    ClearSelectionQuietly();
    // Placeholders go; stale rows stay until the list is hidden.
    std::vector<int> kept;
    // Runs from the end, so that a removal does not shift the rows still to be checked.
    for (int i = static_cast<int>(mRows.size()) - 1; i >= 0; --i)
    {
        const MidiAssignmentRow& row = mRows[static_cast<std::size_t>(i)];
        if (row.controller == -1 && !row.stale)
            RemoveRowAt(i);
    }
    if (paramId != -1)
    {
        // A multiple selection is kept and the parameter joins it, while a single selected row is
        // replaced. Rows of the parameter itself are left out, because one is added below.
        if (saved.size() > 1)
        {
            std::vector<int> again;
            for (const int index : saved)
            {
                if (index < GetNbRows() && mRows[static_cast<std::size_t>(index)].paramId != paramId)
                    again.push_back(index);
            }
            SetSelection(again, false);
        }
        const auto found = std::find_if(mRows.begin(), mRows.end(),
                                        [paramId](const MidiAssignmentRow& row) { return row.paramId == paramId; });
        if (found != mRows.end())
        {
            const int index = static_cast<int>(found - mRows.begin());
            AddRowToSelection(index);
            // A row that was just clicked is in view already, and scrolling would move it away
            // under the mouse.
            if (!mInsideRowClick)
                ScrollToRow(index);
        }
        else
        {
            // Has no controls, and its controller stays -1 without being stale, which is how the
            // loop above recognises it at the next selection change. The range of -1 lies outside
            // the valid 0..1.
            MidiAssignmentRow placeholder;
            placeholder.parameter = MakeParameter(paramId);
            placeholder.paramId = paramId;
            placeholder.min = -1.0f;
            placeholder.max = -1.0f;
            mRows.push_back(std::move(placeholder));
            AddRowToSelection(GetNbRows() - 1);
        }
        NotifySelectionChanged(GetSelection());
    }
    UpdateChildrenBounds();
}

// Parameter -1 reports a removed assignment. The row is then kept as a stale one, so the rows
// below it do not jump. Any other parameter either gets a new row at once or has its existing row
// replaced at the next timer tick.
void MidiAssignmentResultList::OnMidiAssignmentChanged(std::int32_t paramId, std::int32_t controller,
                                                       std::int32_t channel, float /*min*/, float /*max*/,
                                                       bool fallback)
{
    if (fallback != mSettings.controllerEditMode)
        return;
    if (paramId == -1)
    {
        const int index = FindRow(controller, channel);
        if (index < 0)
            return;
        if (IsSelected(index))
            RemoveRowFromSelection(index);
        MidiAssignmentRow& row = mRows[static_cast<std::size_t>(index)];
        row.channel = -1;
        row.controller = -1;
        row.minSlider.reset();
        row.maxSlider.reset();
        // The row keeps its paramId, so a following notice for the same parameter finds it and
        // reuses its place instead of adding a row at the end.
        row.stale = true;
        // A control in the middle of its own change must outlive it.
        if (row.IsControlEditing())
        {
            // The control stays, but must no longer refer to the pair that was removed.
            if (row.channelSelector != nullptr)
                row.channelSelector->SetAssignment(-1, -1);
            if (row.controllerBox != nullptr)
                row.controllerBox->SetAssignment(-1, -1);
        }
        else
        {
            row.channelSelector.reset();
            row.controllerBox.reset();
        }
        UpdateChildrenBounds();
        return;
    }
    // Matches on the parameter, whose controller may have changed, or on the pair, which may now
    // drive another parameter.
    const auto found = std::find_if(mRows.begin(), mRows.end(), [&](const MidiAssignmentRow& row) {
        return row.paramId == paramId || row.HasPair(controller, channel);
    });
    std::unique_ptr<IParameterController> parameter = MakeParameter(paramId);
    if (found == mRows.end())
    {
        // No existing row is involved here, so this one can be added without waiting for the
        // timer.
        mRows.push_back(MakeCompleteRow(std::move(parameter), paramId, controller, channel));
        const int index = GetNbRows() - 1;
        AddRowToSelection(index);
        NotifySelectionChanged(GetSelection());
        ScrollToRow(index);
    }
    else
    {
        // Replaced at the next tick: the control that caused the notice may be running.
        mPending = PendingReplacement{found->paramId, found->controller, found->channel, std::move(parameter),
                                      paramId, controller, channel};
        // One tick only while a replacement waits: an idle list never wakes.
        startTimer(kRowTimer, kRowTimerMs);
    }
    UpdateChildrenBounds();
}

// Carries out the replacement recorded by OnMidiAssignmentChanged, after the control that caused
// the notice has returned. Other timer ids belong to the base class.
void MidiAssignmentResultList::timerCallback(int timerId)
{
    if (timerId != kRowTimer)
    {
        ResultList::timerCallback(timerId);
        return;
    }
    stopTimer(kRowTimer);
    if (!mPending.has_value())
        return;
    // Taken out and cleared before the new row is built, so a replacement recorded meanwhile is
    // not wiped.
    PendingReplacement pending = std::move(*mPending);
    mPending.reset();
    // Rows may have come or gone since the notice, so the row is searched by its recorded identity
    // instead of an index. A stale row of parameter 12 was recorded as 12 with the pair -1, -1 and
    // is found by just that. If no row matches, nothing is replaced.
    const auto found = std::find_if(mRows.begin(), mRows.end(), [&](const MidiAssignmentRow& row) {
        return row.paramId == pending.rowParamId && row.HasPair(pending.rowController, pending.rowChannel);
    });
    if (found == mRows.end())
        return;
    const int index = static_cast<int>(found - mRows.begin());
    *found = MakeCompleteRow(std::move(pending.parameter), pending.paramId, pending.controller, pending.channel);
    // Removing an assignment deselects its row, so a moved one would end up unselected. A
    // selection that exists by now is left alone.
    if (GetSelection().empty())
    {
        AddRowToSelection(index);
        NotifySelectionChanged(GetSelection());
    }
    UpdateChildrenBounds();
}

// The row takes the new range in any case, but a slider is reloaded just when it is clearly off,
// so that one being dragged is not disturbed by the echo of its own change.
void MidiAssignmentResultList::OnMidiMinMaxChanged(std::int32_t controller, std::int32_t channel, float min,
                                                   float max, bool fallback)
{
    if (fallback != mSettings.controllerEditMode)
        return;
    const int index = FindRow(controller, channel);
    if (index < 0)
        return;
    MidiAssignmentRow& row = mRows[static_cast<std::size_t>(index)];
    row.min = min;
    row.max = max;
    if (row.minSlider != nullptr && std::abs(row.minSlider->GetValue() - min) > kReloadThreshold)
        row.minSlider->Reload();
    if (row.maxSlider != nullptr && std::abs(row.maxSlider->GetValue() - max) > kReloadThreshold)
        row.maxSlider->Reload();
    repaint();
}

void MidiAssignmentResultList::UpdateChildrenBounds()
{
    // Has to be set before the base layout, which it governs.
    SetNoScrollOnLayout(mFullLayout);
    ResultList::UpdateChildrenBounds();
    const int h = GetRowHeightPixels();
    // Row positions follow from the index alone: with a height of 24, row 3 starts at 72.
    for (std::size_t i = 0; i < mRows.size(); ++i)
        LayOutRow(mRows[i], static_cast<int>(i) * h, h);
}

// Placeholder and stale rows may lack some or all controls, so each one is checked for null. The
// "Control" column, index 2, gets no child component.
void MidiAssignmentResultList::LayOutRow(MidiAssignmentRow& row, int top, int h)
{
    const std::vector<ResultListColumn>& columns = GetColumns();
    const int margin = mSettings.sliderMargin;
    const auto placeSlider = [&](MidiMinMaxSlider* slider, const ResultListColumn& column) {
        if (slider == nullptr)
            return;
        // The margin is taken off both sides: a column 100 wide with margin 2 leaves a slider of
        // 96. One pixel of the height stays free below it.
        slider->setBounds(column.x + margin, top, column.width - 2 * margin, h - 1);
        slider->setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        slider->SetFont(juce::Font(static_cast<float>(h) * 0.5f), true);
        slider->SetTextColour(mSettings.sliderTextColour);
        slider->SetBarColour(juce::Colour(kTransparentWhite));
        // Newly made controls have no parent yet; this is where they join the list, so each new
        // row needs a layout before it shows.
        addAndMakeVisible(*slider);
    };
    placeSlider(row.minSlider.get(), columns[3]);
    placeSlider(row.maxSlider.get(), columns[4]);
    // In controller edit mode channel and controller are fixed, and the range sliders are the part
    // that can still be changed.
    const bool editable = !mSettings.controllerEditMode;
    if (MidiAssignementChannel* selector = row.channelSelector.get())
    {
        selector->setBounds(columns[0].x, top, columns[0].width, h - 1);
        selector->SetBackgroundColour(juce::Colour(kControlBackground));
        selector->setEnabled(editable);
        addAndMakeVisible(*selector);
    }
    if (MidiAssignementCC* box = row.controllerBox.get())
    {
        box->setBounds(columns[1].x, top, columns[1].width, h);
        box->SetBackgroundColour(juce::Colour(kControlBackground));
        box->GetEditor().setColour(juce::TextEditor::backgroundColourId, juce::Colour(kControlBackground));
        box->SetFont(RowFont(-1), true);
        box->SetTextColour(GetCurrentDrawable().GetTextDrawable().GetInheritedTextColour());
        // Three digits still allow numbers up to 999; ControllerFromText brings them down to 127
        // on commit.
        box->SetInputRestrictions(3, "0123456789");
        if (editable)
        {
            box->SetEditable(true);
            box->setEnabled(true);
            box->setMouseCursor(juce::MouseCursor::IBeamCursor);
        }
        else
        {
            box->SetEditable(false);
            box->setEnabled(false);
        }
        addAndMakeVisible(*box);
    }
}

} // namespace Corvane::JuceCorvaneLib
