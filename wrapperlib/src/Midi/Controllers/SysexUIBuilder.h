#pragma once

#include "basictools/xml/XmlDocument.h"

#include <functional>
#include <memory>
#include <string>

namespace Corvane::WrapperLib
{

class ISysexAction;
class SysexComponent;
struct SysexShared;

/** Builds a controller's screen UI file ("<controller>-generated.xml") into
    the context: constants, the component tree under the context's root, the
    actions and the connections. Every failure is logged in "controllers"
    and answered false; what was built stays for the caller to discard. */
class SysexUIBuilder
{
public:
    static bool BuildSysexBrowserFromFile(SysexShared& context, const std::string& path);
    static bool BuildSysexBrowserFromXML(SysexShared& context, const std::string& text, const std::string& fileName);
    /** Finds "controllers/browser/<name>-generated.xml" among the resources;
        false (logged) when it is missing. */
    static bool FindUIFile(const std::string& controllerName, std::string& path);

    static void BuildConstantsNode(SysexShared& context, const XmlNode* constants);
    static void BuildSysexComponentNode(SysexShared& context, const XmlNode& element, SysexComponent& parent,
                                        int level);
    static void BuildActionsNode(SysexShared& context, const XmlNode& actions);
    /** Throws for a tag no keyboard registered. */
    static std::unique_ptr<SysexComponent> CreateSysexComponent(SysexShared& context, const XmlNode& element,
                                                                const std::string& tag, const std::string& title);
    /** Walks the child elements, expanding "for" and "if". */
    static void ForEachChildNode(const XmlNode& element, SysexShared& context,
                                 const std::function<void(const XmlNode&)>& handler);
    static bool RegisterComponent(SysexShared& context, SysexComponent& component);
    static bool RegisterAction(SysexShared& context, ISysexAction& action);
    /** Reads "text", "color" and "hide" into the component. */
    static void ReadCommonAttributes(SysexShared& context, const XmlNode& element, SysexComponent& component);
};

} // namespace Corvane::WrapperLib
