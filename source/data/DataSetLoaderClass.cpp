/*
 * Each call makes a new threaded dataset loader that reads this list.
 */
#include "source/data/DataSetLoaderClass.h"

#include "source/data/DataSetLoader.h"

AbstractClassInstance* DataSetLoaderClass::createInstance(void*)
{
    return new DataSetLoader(this);
}
