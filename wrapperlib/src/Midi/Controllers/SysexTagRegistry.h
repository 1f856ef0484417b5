#pragma once

#include "basictools/xml/XmlDocument.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Corvane::WrapperLib
{

class SysexComponent;
struct SysexShared;

/** The component classes of the screen UI files by tag. Each keyboard
    model registers its rows; "syxcomponent" is built in. */
class SysexTagRegistry
{
public:
    /** Makes the component of one element (its class attributes read). */
    using Creator =
        std::function<std::unique_ptr<SysexComponent>(SysexShared&, const XmlNode& element, const std::string& title)>;

    static SysexTagRegistry& GetInstance();

    /** Adds or replaces the row of the tag. */
    void Register(const std::string& tag, Creator creator);
    /** The row of the tag; empty when none. */
    Creator Find(const std::string& tag) const;

private:
    SysexTagRegistry();

    mutable std::mutex mMutex;
    std::map<std::string, Creator> mCreators;
};

} // namespace Corvane::WrapperLib
