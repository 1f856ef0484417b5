#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The editor's ok/cancel dialog in its own window, as a widget that asks
    for a name sees it: a description, one text field, "Cancel", and "Ok",
    which passes only names that follow the name rule and then runs the
    check. The dialogs make it (Create is defined with OkCancelDialog), so a
    widget opens it without including them. Message thread only. */
class IOkCancelDialog
{
public:
    /** True lets the dialog close. */
    using Check = std::function<bool(IOkCancelDialog& dialog)>;

    IOkCancelDialog() = default;
    IOkCancelDialog(const IOkCancelDialog&) = delete;
    IOkCancelDialog& operator=(const IOkCancelDialog&) = delete;
    virtual ~IOkCancelDialog() = default;

    /** A dialog named and titled title, with the description and the text
        field fieldName (no label) holding initialText; "Ok" runs ok. */
    static std::unique_ptr<IOkCancelDialog> Create(const std::string& title, const std::string& description,
                                                   const std::string& fieldName, const std::string& initialText,
                                                   Check ok);

    /** The field's text at the last close. */
    virtual std::string GetFieldText(const std::string& fieldName) const = 0;
    /** Shows the dialog modally; done gets the result after the window is gone. */
    virtual void Open(std::function<void(int result)> done) = 0;
};

} // namespace Corvane::JuceCorvaneLib
