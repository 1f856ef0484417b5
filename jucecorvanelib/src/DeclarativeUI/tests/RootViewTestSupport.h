#pragma once

// Doubles shared by the root views' tests: a builder whose last build failed
// and a base view that counts its rebuilds.

#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

class FailedBuilder : public TestBuilder
{
public:
    using TestBuilder::TestBuilder;
    void Fail(const std::string& error) { SetLastError(error); }
};

class CountingBaseView : public BaseView
{
public:
    using BaseView::BaseView;
    void Rebuild() override { ++rebuilds; }
    int rebuilds = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
