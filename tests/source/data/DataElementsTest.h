// The fixture of tests that read data-class elements: the elements are
// wrapped in one dataset file, read alone into a new set, and their items
// looked up in that set by name.
#pragma once

#include "engine/RefPtr.h"
#include "source/data/DataAccess.h"
#include "source/data/DataSet.h"
#include "tests/source/data/DataFileTest.h"

#include <string>

namespace datatest {

class DataElementsTest : public DataFileTest {
protected:
    // Reads the elements; the set they went into is kept.
    void load(const std::string& elements) { set_ = loadText("<vornhelmdata>" + elements + "</vornhelmdata>"); }
    // The error that reading the elements ends in ("" for none).
    std::string error(const std::string& elements)
    {
        return loadTextError("<vornhelmdata>" + elements + "</vornhelmdata>");
    }
    // The item of class T of that name in the set read last, or null.
    template <class T>
    T* item(const std::string& name)
    {
        return findDataItemAs<T>(name, set_.get());
    }

    RefPtr<DataSet> set_;
};

} // namespace datatest
