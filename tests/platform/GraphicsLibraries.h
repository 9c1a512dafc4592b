// Keeps the graphics libraries that SDL opened at run time (GL, EGL, the
// Mesa drivers and LLVM) loaded until the process ends. SDL closes them when
// its video subsystem stops, and the leak checker can then no longer tell
// which library a leaked block came from, so its suppressions of those
// libraries' own leaks cannot match. Tests call this before SDL shuts down.
#pragma once

#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace testing_support {

inline void pinLoadedGraphicsLibraries()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name == nullptr || *name == '\0') {
                return 0;
            }
            for (const char* part : {"libGL", "libEGL", "libglapi", "_dri.so", "libLLVM", "libgbm", "libdrm"}) {
                if (std::strstr(name, part) != nullptr) {
                    dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            }
            return 0;
        },
        nullptr);
}

} // namespace testing_support
