#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

class TextBox;

/** What the combo-box popup needs of its editable combo box: the chosen or
    typed text, and the text box typing goes to (none when it has none). */
class IEditableCombobox
{
public:
    virtual ~IEditableCombobox() = default;
    virtual std::string GetComboboxText() const = 0;
    virtual TextBox* GetComboboxTextBox() = 0;
};

} // namespace Corvane::JuceCorvaneLib
