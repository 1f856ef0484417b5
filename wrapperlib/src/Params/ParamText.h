#pragma once

#include <memory>
#include <string>

namespace Corvane::WrapperLib
{

/** A parameter's text (its name or unit): the content's text, which every
    instance of the process shares and none owns, until an instance gives
    its parameter a text of its own (a renamed macro). Giving it the
    content's text again drops the own copy. */
class ParamText
{
public:
    /** An own copy of the text, with no content text behind it. */
    ParamText(std::string text) : mOwn(std::make_unique<std::string>(std::move(text))) {}
    ParamText(const char* text) : ParamText(std::string(text)) {}
    /** The content's text, which outlives the parameter (its descriptor's). */
    static ParamText Shared(const std::string& text) { return ParamText(&text); }

    ParamText(const ParamText& other)
        : mOwn(other.mOwn != nullptr ? std::make_unique<std::string>(*other.mOwn) : nullptr), mContent(other.mContent)
    {
    }
    ParamText(ParamText&&) noexcept = default;
    ParamText& operator=(const ParamText&) = delete;

    const std::string& Get() const { return mOwn != nullptr ? *mOwn : *mContent; }
    void Set(const std::string& text)
    {
        if (mContent != nullptr && text == *mContent)
            mOwn.reset();
        else if (mOwn != nullptr)
            *mOwn = text;
        else
            mOwn = std::make_unique<std::string>(text);
    }
    /** The content's text is in use. */
    bool IsShared() const { return mOwn == nullptr; }

private:
    explicit ParamText(const std::string* content) : mContent(content) {}

    std::unique_ptr<std::string> mOwn;
    const std::string* mContent = nullptr;
};

} // namespace Corvane::WrapperLib
