#pragma once

#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** What the root view needs of the GUI's message pop-up to report a
    loading error: a mode, a text and two labelled buttons. */
class IMessagePopup
{
public:
    /** Answers whether the pop-up may close. */
    using ButtonCallback = std::function<bool()>;

    virtual ~IMessagePopup() = default;
    virtual void SetMode(int mode) = 0;
    virtual void SetMessageText(const std::string& text) = 0;
    /** index 0 or 1. */
    virtual void SetButton(int index, const std::string& label, ButtonCallback callback) = 0;
    virtual void ShowButton(int index, bool show) = 0;
    virtual void ShowPopup() = 0;
    /** Lays the pop-up out again (after the OpenGL context changed). */
    virtual void RefreshLayout() = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
