/*
 * Shows the bounds of the picked component, mEdited, in text rows and changes them by mouse,
 * keyboard or typed expressions. Drags and arrow keys go through Place, which keeps the component
 * inside its parent and passes the new bounds on to a SmartComponent parent. Typed values are
 * evaluated row by row and set directly, without Place's limits. A Shift press must come first: it
 * records the drag origin and gives the panel the keyboard focus that the arrow keys depend on.
 */
#include "jucecorvanelib/src/debug/SmartComponentMover.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/debug/SetupTitle.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::Debug
{

namespace
{
// The order must match the texts array in OnComponentChanged, which is paired with these names by
// index. The names are also the keys for FindRow and EvaluateRow.
const char* const kRowNames[] = {"title", "x", "y", "w", "h"};
constexpr int kRowX = 50;
constexpr int kRowTop = 50;
constexpr int kMinRowWidth = 350;
constexpr int kRowHeight = 40;
} // namespace

SmartComponentMover::SmartComponentMover(const std::string& name)
    : DebugComponentEditor(name), mTitle(std::make_unique<DeclarativeUI::SmartComponent>(name + "_title"))
{
    for (const char* row : kRowNames)
    {
        ComponentAttributeEditor& added = AddRow(row);
        addAndMakeVisible(added);
        added.GetTextEditor().addListener(this);
    }
    SetupTitle(*mTitle, *this, "Component Mover");
}

SmartComponentMover::~SmartComponentMover()
{
    // The rows still exist here: the base deletes them after this body.
    for (const auto& row : mRows)
        row->GetTextEditor().removeListener(this);
    // The title is a child of this panel but owned by mTitle, so it is detached before it is
    // deleted.
    removeChildComponent(mTitle.get());
    mTitle.reset();
}

void SmartComponentMover::OnComponentChanged()
{
    // The texts start empty, so with no component picked every row is cleared rather than left
    // with old values.
    std::string texts[5];
    if (mEdited != nullptr)
    {
        texts[0] = mEdited->getName().toStdString();
        texts[1] = std::to_string(mEdited->getX());
        texts[2] = std::to_string(mEdited->getY());
        texts[3] = std::to_string(mEdited->getWidth());
        texts[4] = std::to_string(mEdited->getHeight());
    }
    // The true argument makes JUCE announce a text change, but this class acts on the Return key
    // alone, so refreshing the rows does not move the component.
    for (std::size_t i = 0; i < std::size(kRowNames); ++i)
        if (ComponentAttributeEditor* row = FindRow(kRowNames[i]))
            row->GetTextEditor().setText(juce::String::fromUTF8(texts[i].c_str()), true);
}

void SmartComponentMover::onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    if (mEdited != nullptr && component == mEdited)
    {
        // Shift arms the move. A press without it withdraws the wish for keyboard focus, so
        // ordinary clicks on the widget do not start a move.
        if (e.mods.isShiftDown())
        {
            setWantsKeyboardFocus(true);
            grabKeyboardFocus();
            mDragOrigin = mEdited->getPosition();
        }
        else
            setWantsKeyboardFocus(false);
    }
    OnComponentChanged();
}

void SmartComponentMover::onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    // Moves a component whose parent is a SmartComponent; with another parent the drag changes
    // nothing, though the rows are still refreshed.
    if (mEdited != nullptr && component == mEdited && e.mods.isShiftDown() &&
        dynamic_cast<DeclarativeUI::SmartComponent*>(mEdited->getParentComponent()) != nullptr)
    {
        // The offset is measured from the press, so it is added to the origin saved there and not
        // to the current position, which would count earlier drag steps again. With origin 100 and
        // a pointer 12 to the right, x is 112.
        const int dx = juce::roundToInt(e.position.x - e.mouseDownPosition.x);
        const int dy = juce::roundToInt(e.position.y - e.mouseDownPosition.y);
        Place(mDragOrigin.x + dx, mDragOrigin.y + dy, true);
    }
    OnComponentChanged();
}

bool SmartComponentMover::keyPressed(const juce::KeyPress& key)
{
    if (mEdited == nullptr)
        return false;
    int x = mEdited->getX();
    int y = mEdited->getY();
    const int code = key.getKeyCode();
    // Each arrow key press moves by one pixel. Other keys return false, which lets JUCE offer them
    // to other handlers.
    if (code == juce::KeyPress::upKey)
        --y;
    else if (code == juce::KeyPress::downKey)
        ++y;
    else if (code == juce::KeyPress::leftKey)
        --x;
    else if (code == juce::KeyPress::rightKey)
        ++x;
    else
        return false;
    Place(x, y, true);
    return true;
}

// Needs a non-null mEdited, which both callers check. The size is kept; just the position is
// limited.
void SmartComponentMover::Place(int x, int y, bool storeRelative)
{
    juce::Component* parent = mEdited->getParentComponent();
    const int w = mEdited->getWidth();
    const int h = mEdited->getHeight();
    if (parent != nullptr)
    {
        // The lower limit is applied last. In a parent 400 wide, a component 100 wide asked to go
        // to 350 stops at 300; one 500 wide gives min(x, -100) and ends at 0, so its left edge
        // stays in view.
        x = std::max(0, std::min(x, parent->getWidth() - w));
        y = std::max(0, std::min(y, parent->getHeight() - h));
    }
    else
    {
        x = std::max(0, x);
        y = std::max(0, y);
    }
    mEdited->setBounds(x, y, w, h);
    if (storeRelative)
        if (auto* smartParent = dynamic_cast<DeclarativeUI::SmartComponent*>(parent))
            smartParent->UpdateChildRelativeBounds(mEdited, x, y, w, h);
}

void SmartComponentMover::UpdateChildrenBounds()
{
    mTitle->setBounds(25, 0, getWidth(), 50);
    int y = kRowTop;
    for (const auto& row : mRows)
    {
        // A row already wider than the minimum keeps its width. The height is set before y
        // advances by it, so the five rows start at 50, 90, 130, 170 and 210.
        row->setBounds(kRowX, y, std::max(row->getWidth(), kMinRowWidth), kRowHeight);
        y += row->getHeight();
    }
    repaint();
}

void SmartComponentMover::textEditorReturnKeyPressed(juce::TextEditor&)
{
    if (mEdited == nullptr)
        return;
    try
    {
        // The four rows are evaluated before the component is touched, so an exception from the
        // last one cannot leave it half changed.
        const int x = EvaluateRow("x");
        const int y = EvaluateRow("y");
        const int w = EvaluateRow("w");
        const int h = EvaluateRow("h");
        mEdited->setBounds(x, y, w, h);
    }
    catch (const CException& e)
    {
        CLOG("gui", CLog::kWarning, e.Message());
    }
}

} // namespace Corvane::JuceCorvaneLib::Debug
