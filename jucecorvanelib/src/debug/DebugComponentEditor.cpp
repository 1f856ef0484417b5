#include "jucecorvanelib/src/debug/DebugComponentEditor.h"

#include "basictools/math/ArithmeticExpression.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib::Debug
{

DebugComponentEditor::DebugComponentEditor(const std::string& name)
    : ISmartComponentListener(name), SmartComponent(name)
{
}

DebugComponentEditor::~DebugComponentEditor()
{
    if (mEdited != nullptr)
        mEdited->RemoveListener(this);
    mEdited = nullptr;
    removeAllChildren();
    mRows.clear();
}

void DebugComponentEditor::SetComponent(DeclarativeUI::SmartComponent* component)
{
    if (mEdited != nullptr)
        mEdited->RemoveListener(this);
    mEdited = component;
    if (mEdited != nullptr)
        mEdited->AddListener(this);
    OnComponentChanged();
}

ComponentAttributeEditor* DebugComponentEditor::FindRow(const std::string& name) const
{
    for (const auto& row : mRows)
        if (row->getName().toStdString() == name)
            return row.get();
    return nullptr;
}

std::int32_t DebugComponentEditor::EvaluateRow(const std::string& name) const
{
    const ComponentAttributeEditor* row = FindRow(name);
    const std::string text = row != nullptr ? row->GetValueText() : std::string();
    if (text.empty())
        return 0;
    return static_cast<std::int32_t>(std::trunc(ArithmeticExpression::Evaluate(text)));
}

ComponentAttributeEditor& DebugComponentEditor::AddRow(const std::string& name)
{
    mRows.push_back(std::make_unique<ComponentAttributeEditor>(name));
    return *mRows.back();
}

} // namespace Corvane::JuceCorvaneLib::Debug
