#pragma once

namespace Corvane::JuceCorvaneLib
{

/** What the editor's key commands ask of the preset browser: the browser
    controller of a GUI that has a browser implements it, and a key whose
    command the product has nothing for is left to the host. Message
    thread. */
class IEditorBrowserCommands
{
public:
    virtual ~IEditorBrowserCommands() = default;
    /** Clicks the browser's open control (the editor shows its browser). */
    virtual void OpenBrowser() = 0;
    /** Clicks the search control; the search box is shown and takes the
        keyboard focus with its text selected. */
    virtual void FocusSearch() = 0;
    /** 1: tags, 2: a tag's presets. */
    virtual void SetBrowserMode(int mode) = 0;
    /** Clicks the tag panel's control and clears the tags list's selection. */
    virtual void ShowTagPanel() = 0;
    /** Whether the tags list has an entry at the position. */
    virtual bool HasTag(int index) = 0;
    virtual void SelectTag(int index) = 0;
    /** The load-by-index step: the next preset of the list, the previous
        one with Shift. */
    virtual void LoadByIndex(bool shift) = 0;
    /** A hidden browser drops its views. */
    virtual void SetBrowserVisible(bool visible) = 0;
};

} // namespace Corvane::JuceCorvaneLib
