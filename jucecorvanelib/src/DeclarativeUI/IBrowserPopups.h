#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A message popup as its callers outside the GUI library see it (the
    editor's MessagePopup): the preset browser reports a refused bank name
    in it without linking the GUI library. */
class IBrowserMessagePopup
{
public:
    static constexpr int kErrorKind = 4;
    virtual ~IBrowserMessagePopup() = default;
    virtual void SetKind(int kind) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    /** Shows the message (hidden when empty) and sizes the popup to it. */
    virtual void ShowMessage(const std::string& message) = 0;
    virtual void Show() = 0;
};

/** The popup that asks for a name (the editor's TextInputPopup), as the
    browsers and the widgets that save under a typed name see it. The
    confirm handler answers whether the popup may close. */
class ITextInputPopup
{
public:
    virtual ~ITextInputPopup() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetIconText(const std::string& utf8Glyph) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetInputRestrictions(std::size_t maxLength, const std::string& allowedCharacters) = 0;
    virtual void SetConfirmHandler(std::function<bool(const std::string&)> handler) = 0;
    virtual void SetCancelHandler(std::function<void()> handler) = 0;
    virtual void Show() = 0;
};

} // namespace Corvane::JuceCorvaneLib
