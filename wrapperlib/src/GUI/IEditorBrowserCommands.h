#pragma once

#include <string>

namespace Corvane::WrapperLib
{

/** What the editor's key commands ask of the preset browser's views. A
    browser controller that has views implements it; without it the
    commands are consumed and do nothing. Message thread. */
class IEditorBrowserCommands
{
public:
    virtual ~IEditorBrowserCommands() = default;
    /** Clicks the browser's open control. */
    virtual void OpenBrowser() = 0;
    /** Clicks the search control; the search box is shown and takes the
        keyboard focus with its text selected. */
    virtual void FocusSearch() = 0;
    /** 1: tags, 2: a tag's presets. */
    virtual void SetBrowserMode(int mode) = 0;
    /** Clicks the tag panel's control and clears the tags list's selection. */
    virtual void ShowTagPanel() = 0;
    virtual void SelectTag(int index) = 0;
    /** The load-by-index step. */
    virtual void LoadByIndex(bool shift) = 0;
    /** A hidden browser drops its views. */
    virtual void SetBrowserVisible(bool visible) = 0;
};

} // namespace Corvane::WrapperLib
