#pragma once

// A test suite over one editor of the product, built from the bundle's files
// over the product controller once for the whole suite.

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <memory>

namespace Corvane::WrapperLib::Test
{

class ProductGuiSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sLibrary = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        sRig = std::make_unique<ProductGuiRig>(TRELLION_PLUGIN_BUNDLE);
        sOpen = sRig->Open();
    }
    static void TearDownTestSuite()
    {
        sRig.reset();
        sLibrary.reset();
    }
    void SetUp() override { ASSERT_TRUE(sOpen) << "the product's editor was built"; }

    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sLibrary;
    static inline std::unique_ptr<ProductGuiRig> sRig;
    static inline bool sOpen = false;
};

} // namespace Corvane::WrapperLib::Test
