// Rows of test-only data classes in the process's loader registry for one
// scope: on leaving, the registry is put back as it was, rows replaced or
// added here included.
//
//     testsupport::ScopedLoaderRows rows;
//     rows.add<TestWidgetClassLoader>("testwidget");
#pragma once

#include "source/data/LoaderRegistry.h"

#include <string>

namespace testsupport {

class ScopedLoaderRows {
public:
    ScopedLoaderRows() : saved_(getLoaderRegistry()) {}
    ~ScopedLoaderRows() { getLoaderRegistry() = saved_; }
    ScopedLoaderRows(const ScopedLoaderRows&) = delete;
    ScopedLoaderRows& operator=(const ScopedLoaderRows&) = delete;

    template <class TLoader>
    void add(const std::string& tag)
    {
        getLoaderRegistry().registerLoader<TLoader>(tag);
    }

private:
    LoaderRegistry saved_;
};

} // namespace testsupport
