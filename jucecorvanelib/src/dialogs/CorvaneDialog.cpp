/*
 * Hosts the dialog as the content of a native window that is created for a showing and destroyed
 * after it. Both kinds of showing go through OpenWindow, which also brings up the darkening panel.
 * A modal run ends with exitModalState, whose callback reaches FinishModal; a non-modal one ends
 * when the window turns invisible, which posts a message to close it later. Either way the
 * editors' texts are copied to mValues for GetAttributeValue before TearDownWindow drops the
 * window. The panel needs the parent that UpdateAfterChildrenLoading stores, so that must run
 * before the first showing.
 */
#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"

#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

using DeclarativeUI::SmartComponent;

/** The native window a shown dialog lives in: only a close button, Escape
    hides it, the title drawn left in the title bar. */
class CorvaneDialog::TempDialog : public juce::DialogWindow
{
public:
    // Not added to the desktop here: OpenWindow does that last, when content, title and position
    // are set.
    TempDialog(CorvaneDialog& dialog, juce::Colour background)
        : DialogWindow({}, background, true, false, 1.0f), mDialog(dialog)
    {
        setTitleBarButtonsRequired(juce::DocumentWindow::closeButton, false);
    }

    void paint(juce::Graphics& g) override
    {
        // Calls ResizableWindow's paint, not DocumentWindow's, which would draw a title bar of its
        // own. The title gets the bar less 6 pixels at each end: 288 of 300.
        ResizableWindow::paint(g);
        const juce::Rectangle<int> bar = getTitleBarArea();
        getLookAndFeel().drawDocumentWindowTitleBar(*this, g, bar.getWidth(), bar.getHeight(), 6,
                                                    std::max(1, bar.getWidth() - 12), nullptr, false);
    }
    void closeButtonPressed() override { mDialog.Hide(); }

private:
    CorvaneDialog& mDialog;
};

namespace
{
// Halves go to the even neighbour in the default rounding mode: a parent 5 wide gives 2.5 and so
// 2, one 7 wide gives 3.5 and so 4.
int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}
} // namespace

CorvaneDialog::CorvaneDialog(const std::string& name, int width, int height, juce::Component* reference,
                             bool keepOnTop)
    : SmartComponent(name),
      windowTitle(name),
      mBaseWidth(width),
      mBaseHeight(height),
      mReference(reference),
      mDarkeningPanel(name + "_TransparentPanel"),
      mKeepOnTop(keepOnTop)
{
    // Kept so that SetDescription can undo the bold font of ShowError.
    mPlainFont = mDescription.getFont();
    mDescription.setVisible(true);
    addChildComponent(mDescription);
    RegisterSignal("ButtonClosePressed", &mButtonClosePressed);
    setSize(width, height);
}

CorvaneDialog::~CorvaneDialog()
{
    // Destroyed while still shown: the listener goes first, so that the window's end is not
    // reported to a half-destroyed dialog, and the content is detached because the window does not
    // own it.
    if (mWindow != nullptr)
    {
        mDarkeningPanel.setVisible(false);
        setVisible(false);
        mWindow->removeComponentListener(this);
        mWindow->clearContentComponent();
        mWindow.reset();
    }
    if (auto* parent = mDarkeningPanel.getParentComponent())
        parent->removeChildComponent(&mDarkeningPanel);
    for (ButtonEntry& entry : mButtons)
        entry.button->removeListener(this);
    for (Input& input : mInputs)
        input.editor->removeListener(this);
}

std::unique_ptr<CorvaneDialog> CorvaneDialog::Create(XmlNode& node, const std::string& name,
                                                     DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const NodeReader r = NodeReader::For(node, context);
    const std::string title = context.GetRequiredAttribute("window-title", &node, r.style, {});
    // The root component is the one the window is centred around.
    auto dialog = std::make_unique<CorvaneDialog>(name, 0, 0, builder.GetRootComponent(), true);
    dialog->windowTitle = title;
    // Plain numbers, no constants.
    const auto decimal = [&r](const char* attribute, int fallback) {
        // Without the attribute the member's default stays: 100 for the input margin, 128 for the
        // edit length.
        return r.Has(attribute) ? XMLUtils::ReadAttributeInRange<int>(*r.Find(attribute), 0, INT_MAX) : fallback;
    };
    dialog->mInputMargin = decimal("padding-w", dialog->mInputMargin);
    dialog->mMaximumInputLength = decimal("edit-length", dialog->mMaximumInputLength);
    // "true" gives half-transparent black and "false" a fully transparent colour, so the panel is
    // still shown but darkens nothing. Without the attribute the panel keeps its own colour.
    if (r.Has("darkening-parent"))
        dialog->mDarkeningPanel.SetOpenGLOverlayColour(r.Bool("darkening-parent", false) ? juce::Colour(0x80000000u)
                                                                                         : juce::Colour(0x00FFFFFFu));
    dialog->mModal = r.Bool("modal", true);
    return dialog;
}

void CorvaneDialog::PlaceDescription(const std::string& text, int height)
{
    mDescription.setText(juce::String::fromUTF8(text.c_str()), juce::dontSendNotification);
    // A collapsed description moves the inputs up, since UpdateChildrenBounds stacks them from its
    // bottom edge.
    if (text.empty())
        mDescription.setBounds(mDescription.getX(), mDescription.getY(), 0, 0);
    else
        mDescription.setBounds(mSideMargin, mVerticalGap, getWidth() - 2 * mSideMargin, height);
    UpdateChildrenBounds();
}

void CorvaneDialog::SetDescription(const std::string& text, int height)
{
    mDescription.setFont(mPlainFont);
    mDescription.removeColour(juce::Label::textColourId);
    // In a dialog 200 high, -1 gives 200 - 32 - 5 = 163; starting at y = 5, the text ends at 168,
    // where the button row begins.
    PlaceDescription(text, height == -1 ? getHeight() - mButtonRowHeight - mVerticalGap : height);
}

void CorvaneDialog::ShowError(const std::string& text)
{
    // Has to come before the styling, because SetDescription puts the plain font and colour back.
    SetDescription(text, 30);
    mDescription.setFont(mPlainFont.boldened());
    mDescription.setColour(juce::Label::textColourId, juce::Colour(0xFFFF0000u));
    mDescription.setVisible(true);
}

void CorvaneDialog::AddButton(const std::string& text, Callback callback)
{
    auto button = std::make_unique<juce::TextButton>(juce::String::fromUTF8(text.c_str()));
    button->setName(juce::String::fromUTF8(text.c_str()));
    button->addListener(this);
    addAndMakeVisible(*button);
    // The position in mButtons is the button's index, and so the result a modal run ends with.
    mButtons.push_back({std::move(button), std::move(callback)});
    UpdateChildrenBounds();
}

juce::TextEditor& CorvaneDialog::AddTextEditor(const std::string& name, const std::string& label,
                                               const std::string& initialText, int height, int maximumLength,
                                               Callback callback)
{
    auto editor = std::make_unique<juce::TextEditor>(juce::String::fromUTF8(name.c_str()));
    addAndMakeVisible(*editor);
    editor->setWantsKeyboardFocus(true);
    // The limit of the latest editor becomes the dialog's general one as well.
    mMaximumInputLength = maximumLength;
    editor->setInputRestrictions(maximumLength);
    editor->addListener(this);
    editor->setText(juce::String::fromUTF8(initialText.c_str()), true);
    editor->setSize(getWidth() - 2 * mInputMargin, height);
    editor->setSelectAllWhenFocused(true);
    auto caption = std::make_unique<juce::Label>(juce::String::fromUTF8(label.c_str()),
                                                 juce::String::fromUTF8(label.c_str()));
    // The label stays at the left of its editor and follows it, so it needs no entry in mLayout;
    // the input margin is the room it has.
    caption->attachToComponent(editor.get(), true);
    addAndMakeVisible(*caption);
    mInputLabels.push_back(std::move(caption));
    // Reference and layout pointer are taken before the move below empties the local pointer; the
    // editor itself stays where it is, so both remain valid.
    juce::TextEditor& added = *editor;
    mLayout.push_back(editor.get());
    mInputs.push_back({std::move(editor), std::move(callback), false});
    UpdateChildrenBounds();
    return added;
}

void CorvaneDialog::UpdateAfterChildrenLoading()
{
    auto* parent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (parent == nullptr)
        CORVANE_THROW("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent");
    // Remembered because the dialog gets another parent, its window, while it is shown.
    mParent = parent;
    // Hidden until shown in its window.
    setVisible(false);
    mDarkeningPanel.setVisible(false);
    mParent->addChildComponent(mDarkeningPanel);
}

void CorvaneDialog::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    const int width = getWidth();
    const int height = getHeight();
    const int n = static_cast<int>(mButtons.size());
    int buttonWidth = kButtonWidth;
    // Buttons shrink when the row is too narrow: three need (20 + 80) * 3 = 300, so in a width of
    // 240 each gets 240 / 3 - 20 = 60. They then start at 0, 80 and 160, with one gap left at the
    // right edge.
    if (n > 0 && (mButtonGap + kButtonWidth) * n > width)
        buttonWidth = width / n - mButtonGap;
    for (int i = 0; i < n; ++i)
        mButtons[static_cast<std::size_t>(i)].button->setBounds(width - (mButtonGap + buttonWidth) * (n - i),
                                                                height - mButtonRowHeight + mVerticalGap, buttonWidth,
                                                                mButtonRowHeight - 2 * mVerticalGap);
    // Inputs keep their own heights and are stacked in the order they were added; only position
    // and width are set here.
    int y = mDescription.getBottom() + mVerticalGap;
    for (juce::Component* input : mLayout)
    {
        input->setBounds(mInputMargin, y, width - 2 * mInputMargin, input->getHeight());
        y += input->getHeight() + mVerticalGap;
    }
    // Inside its window the window places it; elsewhere it centres itself.
    juce::Component* parent = getParentComponent();
    if (parent != nullptr && parent != mWindow.get())
        setCentrePosition(RoundHalfEven(parent->getWidth() * 0.5), RoundHalfEven(parent->getHeight() * 0.5));
}

void CorvaneDialog::Show()
{
    if (mModal)
        ShowModal();
    else
        ShowNonModal();
}

juce::DialogWindow* CorvaneDialog::GetWindow() const
{
    return mWindow.get();
}

void CorvaneDialog::OpenWindow(juce::Colour background)
{
    if (mParent != nullptr)
    {
        mDarkeningPanel.setBounds(mDarkeningPanel.getX(), mDarkeningPanel.getY(), mParent->getWidth(),
                                  mParent->getHeight());
        mDarkeningPanel.setVisible(true);
        mDarkeningPanel.toFront(false);
    }
    // A window left from an earlier showing is detached first, so that its destruction by the
    // assignment below neither reports to this dialog nor touches it as content.
    if (mWindow != nullptr)
    {
        mWindow->removeComponentListener(this);
        mWindow->clearContentComponent();
    }
    mWindow = std::make_unique<TempDialog>(*this, background);
    if (mKeepOnTop)
        mWindow->setAlwaysOnTop(true);
    mWindow->addComponentListener(this);
    // Made visible as the window's content ("IsVisible" once).
    mWindow->setContentNonOwned(this, true);
    mWindow->setName(juce::String::fromUTF8(windowTitle.c_str()));
    // The reference is held by a SafePointer: if that component is gone this passes null, and JUCE
    // centres the window on the screen.
    mWindow->centreAroundComponent(mReference.getComponent(), mWindow->getWidth(), mWindow->getHeight());
    mWindow->addToDesktop();
}

void CorvaneDialog::ShowModal(Completion done)
{
    mCompletion = std::move(done);
    OpenWindow(juce::Colour(0xFF27272Du));
    // The modal callback runs later from the message loop. If the dialog has been deleted by then,
    // the pointer is null and the completion is not called.
    juce::Component::SafePointer<CorvaneDialog> self(this);
    mWindow->enterModalState(true, juce::ModalCallbackFunction::create([self](int result) {
                                 if (self != nullptr)
                                     self->FinishModal(result);
                             }),
                             false);
    // JUCE can give keyboard focus only to a component that is on screen.
    if (!mInputs.empty() && isShowing())
        grabKeyboardFocus();
}

void CorvaneDialog::FinishModal(int result)
{
    if (mWindow != nullptr)
        mWindow->exitModalState(0);
    // Comes before the completion, which can then read the final texts with GetAttributeValue.
    CollectValues();
    TearDownWindow();
    // Called last: the completion may show the dialog again or delete it.
    if (Completion done = std::exchange(mCompletion, nullptr))
        done(result);
}

void CorvaneDialog::TearDownWindow()
{
    if (mWindow == nullptr)
        return;
    // The listener goes first, so that taking the window down does not come back as a visibility
    // change.
    mWindow->removeComponentListener(this);
    mWindow->removeFromDesktop();
    mWindow->clearContentComponent();
    mDarkeningPanel.setVisible(false);
    mWindow.reset();
    // "IsNotVisible" once: Hide may have said it already.
    if (isVisible())
        setVisible(false);
}

void CorvaneDialog::ShowNonModal()
{
    OpenWindow(ZColour::GetInstance().GetColour("window-bg"));
    mWindow->setVisible(true);
    mWindow->toFront(true);
    // A non-modal window stays on top even if the dialog was made with keepOnTop false.
    mWindow->setAlwaysOnTop(true);
    if (!mInputs.empty() && isShowing())
        grabKeyboardFocus();
}

// Emits the close signal even when no window is open. Button clicks end a modal run without coming
// here, so they do not emit it. The window is only told to close: the modal path goes on in
// FinishModal, the other in componentVisibilityChanged.
void CorvaneDialog::Hide()
{
    mButtonClosePressed();
    setVisible(false);
    if (mWindow == nullptr)
        return;
    if (mModal)
        mWindow->exitModalState(-1);
    else
        mWindow->setVisible(false);
}

void CorvaneDialog::componentVisibilityChanged(juce::Component& component)
{
    // Modal runs are finished by FinishModal, and a window that turns visible has nothing to
    // collect.
    if (&component != mWindow.get() || mModal || component.isVisible())
        return;
    CollectValues();
    // Not inside the window's own notification: the window goes later.
    postMessage(new CloseNonModalMessage());
}

void CorvaneDialog::handleMessage(const juce::Message& message)
{
    if (dynamic_cast<const CloseNonModalMessage*>(&message) != nullptr)
        TearDownWindow();
}

// Values are keyed by editor name, so of two editors with the same name the later one wins. Values
// from earlier closes stay until overwritten.
void CorvaneDialog::CollectValues()
{
    for (const Input& input : mInputs)
        mValues[input.editor->getName().toStdString()] = input.editor->getText().toStdString();
}

std::string CorvaneDialog::GetAttributeValue(const std::string& name) const
{
    const auto found = mValues.find(name);
    if (found != mValues.end())
        return found->second;
    CLOG("gui", CLog::kError, "Attribute ", name, " not found for dialog ", getName().toStdString());
    return {};
}

// The callback's answer is ignored here; only a button's answer can end a modal run.
void CorvaneDialog::OnTextEditorEvent(juce::TextEditor& editor)
{
    for (Input& input : mInputs)
        if (input.editor.get() == &editor && input.callback)
            input.callback(*this);
}

void CorvaneDialog::buttonClicked(juce::Button* button)
{
    const auto found = std::find_if(mButtons.begin(), mButtons.end(),
                                    [button](const ButtonEntry& entry) { return entry.button.get() == button; });
    if (found != mButtons.end())
        ClickButton(static_cast<std::size_t>(found - mButtons.begin()));
}

void CorvaneDialog::ClickButton(std::size_t index)
{
    // A copy, so that the callback may add buttons, which can move the entries of mButtons, while
    // it runs. An index out of range throws.
    const Callback callback = mButtons.at(index).callback;
    // Agreeing has no effect in a non-modal dialog; there the callback has to call Hide itself. In
    // a modal one, the third button ends the run with 2.
    if (callback && callback(*this) && mModal && mWindow != nullptr)
        mWindow->exitModalState(static_cast<int>(index));
}

} // namespace Corvane::JuceCorvaneLib
