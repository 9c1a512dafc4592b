// Checks a filled factory slot: the data class makes a runtime object of the
// expected type that keeps the class.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/AbstractClassInstance.h"

#include <gtest/gtest.h>

namespace testsupport {

template <class TInstance, class TClass>
void expectMade(TClass* dataClass)
{
    RefPtr<AbstractClassInstance> made(dataClass->createInstance(nullptr));
    auto* typed = dynamic_cast<TInstance*>(made.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->getDataClass(), dataClass);
}

} // namespace testsupport
