#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/debug/ComponentAttributeEditor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Debug
{

/** Base of the developer panels that edit one picked component: it watches
    the component, holds the panel's text rows and evaluates them. */
class DebugComponentEditor : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::SmartComponent
{
public:
    explicit DebugComponentEditor(const std::string& name);
    ~DebugComponentEditor() override;

    /** Leaves the previous component, watches the new one (null detaches),
        then refreshes the panel. */
    void SetComponent(DeclarativeUI::SmartComponent* component);
    DeclarativeUI::SmartComponent* GetEditedComponent() const { return mEdited; }

    /** The first row with exactly that name; null when there is none. */
    ComponentAttributeEditor* FindRow(const std::string& name) const;
    /** The row's text as an arithmetic expression, truncated toward zero;
        0 for an empty text or a missing row. Throws CException when the
        text does not evaluate. */
    std::int32_t EvaluateRow(const std::string& name) const;

    ComponentAttributeEditor& AddRow(const std::string& name);
    const std::vector<std::unique_ptr<ComponentAttributeEditor>>& GetRows() const { return mRows; }

    /** The edited component changed or was replaced. */
    virtual void OnComponentChanged() = 0;

protected:
    DeclarativeUI::SmartComponent* mEdited = nullptr;
    std::vector<std::unique_ptr<ComponentAttributeEditor>> mRows;
};

} // namespace Corvane::JuceCorvaneLib::Debug
