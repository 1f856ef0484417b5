/*
 * Lays out the tutorial editor and keeps its step list in line with the controller. Clicks on the
 * step buttons go to the controller, and changes come back through OnTutoChanged, which deletes
 * the rows and builds new ones, so no pointer to a row may be kept across a change. The window is
 * an observer from constructor to destructor and holds the controller as a plain pointer, so the
 * controller must still exist when the window is destroyed. With a null controller the list stays
 * empty and the step editor and buttons stay hidden.
 */
#include "jucecorvanelib/src/Tutorials/Editor/ContentWindow.h"

#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"

namespace Corvane::JuceCorvaneLib::TutoEditor
{

ContentWindow::ContentWindow(TutoEditorController* controller) : mController(controller)
{
    mToolbar = std::make_unique<TutoEditorToolbar>(controller, this);
    mStepEditor = std::make_unique<TutoStepEditor>(controller);
    // False keeps the viewport from deleting mList, which is a member of this window.
    mViewport.setViewedComponent(&mList, false);
    mViewport.setScrollBarThickness(5);
    addAndMakeVisible(*mToolbar);
    addAndMakeVisible(mViewport);
    mList.setVisible(true);
    // Added without being shown, like the three buttons: OnTutoChanged makes them visible once a
    // tutorial is open.
    addChildComponent(*mStepEditor);
    mNewStep.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF008000));
    mNewStep.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xFF008000));
    mMoveUp.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF00008B));
    mMoveDown.setColour(juce::TextButton::buttonColourId, juce::Colour(0xFF00008B));
    for (juce::TextButton* button : {&mNewStep, &mMoveUp, &mMoveDown})
    {
        button->setLookAndFeel(&mLook);
        button->addListener(this);
        addChildComponent(*button);
    }
    if (mController != nullptr)
        mController->AddObserver(this);
}

ContentWindow::~ContentWindow()
{
    // Comes first, so that no change can arrive while the parts it would rebuild are being taken
    // down.
    if (mController != nullptr)
        mController->RemoveObserver(this);
    mItems.clear();
    for (juce::TextButton* button : {&mNewStep, &mMoveUp, &mMoveDown})
    {
        button->removeListener(this);
        button->setLookAndFeel(nullptr);
    }
    mViewport.setViewedComponent(nullptr, false);
    mStepEditor.reset();
    mToolbar.reset();
}

void ContentWindow::paint(juce::Graphics& g)
{
    g.fillAll(mBackground);
}

// At 900 by 600 the left column is 300 wide: toolbar 300 by 30, viewport 280 by 540, and three
// buttons of 900 / 9 - 20 = 80 at x 20, 100 and 180. The step editor takes x 300 to 900.
void ContentWindow::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int n = static_cast<int>(mItems.size());
    const int b = w / 9 - 20;
    mToolbar->setBounds(0, 0, w / 3, 30);
    mViewport.setBounds(0, 30, w / 3 - 20, h - 60);
    // The height follows the number of rows, 35 each, so 20 steps make 700 and the viewport
    // scrolls.
    mList.setBounds(0, 30, w / 3 - 40, 35 * n);
    for (int k = 0; k < n; ++k)
        mItems[static_cast<std::size_t>(k)]->setBounds(20, 35 * k, w / 3 - 60, 35);
    mNewStep.setBounds(20, h - 30, b, 30);
    mMoveUp.setBounds(20 + b, h - 30, b, 30);
    mMoveDown.setBounds(20 + 2 * b, h - 30, b, 30);
    mStepEditor->setBounds(w / 3, 0, 2 * w / 3, h);
}

void ContentWindow::OnTutoChanged()
{
    mItems.clear();
    if (mController != nullptr)
    {
        const StepController* current = mController->GetCurrentStep();
        // Counts from 1 in list order and is separate from the step's own index, which decides the
        // selection.
        int position = 1;
        for (const auto& step : mController->GetSteps())
        {
            const bool selected = current != nullptr && step->index == current->index;
            auto item = std::make_unique<TutoStepItem>(mController, position++, step->title, step->index, selected);
            mList.addAndMakeVisible(*item);
            mItems.push_back(std::move(item));
        }
    }
    const bool open = mController != nullptr && mController->IsTutoOpen();
    mStepEditor->setVisible(open);
    for (juce::TextButton* button : {&mNewStep, &mMoveUp, &mMoveDown})
        button->setVisible(open);
    // Called by hand because the new rows have no bounds yet, and JUCE calls it by itself only
    // when the size changes.
    resized();
}

// Takes -1 for up and 1 for down. When the controller refuses the move, nothing is notified or
// refreshed; otherwise the notification rebuilds this list through OnTutoChanged.
void ContentWindow::Move(int direction)
{
    if (mController == nullptr || !mController->MoveCurrentStep(direction))
        return;
    mController->NotifyObservers();
    mController->RefreshStepComponents();
}

void ContentWindow::buttonClicked(juce::Button* button)
{
    if (mController == nullptr)
        return;
    if (button == &mNewStep)
    {
        mController->AddStep();
        // Rebuilds this window directly, where Move goes through NotifyObservers.
        OnTutoChanged();
    }
    else if (button == &mMoveUp)
        Move(-1);
    else if (button == &mMoveDown)
        Move(1);
}

} // namespace Corvane::JuceCorvaneLib::TutoEditor
