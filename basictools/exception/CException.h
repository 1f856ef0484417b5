#pragma once

#include <exception>
#include <string>

namespace Corvane
{

/** The system's exception. Its text is the message followed by the source
    location: "message(file.cpp:12)". The location is a source file (kept
    without its folders) or a qualified function name. */
class CException : public std::exception
{
public:
    CException(std::string message, const std::string& location, int line);

    const char* what() const noexcept override { return mText.c_str(); }

    /** The message alone, without the location. */
    const std::string& Message() const noexcept { return mMessage; }

private:
    std::string mMessage;
    std::string mText;
};

} // namespace Corvane

/** Throws a CException located at the throwing line. */
#define CORVANE_THROW(message) throw ::Corvane::CException((message), __FILE__, __LINE__)
