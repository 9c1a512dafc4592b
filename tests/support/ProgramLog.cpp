#include "tests/support/ProgramLog.h"

#include "tests/support/TempDir.h"

#include <chrono>
#include <thread>

namespace testsupport {

std::string ProgramLog::text() const
{
    return TempDir::read(path_);
}

std::vector<std::string> ProgramLog::lines() const
{
    std::vector<std::string> out;
    const std::string all = text();
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

int ProgramLog::count(const std::string& line) const
{
    int n = 0;
    for (const std::string& l : lines())
        n += l == line;
    return n;
}

bool ProgramLog::waitFor(const std::string& line, int times) const
{
    // Generous: a line that comes costs only its own wait, and a program
    // that loads the whole game on a machine of two busy cores (several
    // window tests each with its own X server) may take tens of seconds to
    // reach it. Sanitized programs run several times slower still.
#ifdef VH_SANITIZE
    constexpr std::chrono::seconds kLimit(120);
#else
    constexpr std::chrono::seconds kLimit(60);
#endif
    const auto end = std::chrono::steady_clock::now() + kLimit;
    while (count(line) < times && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return count(line) >= times;
}

} // namespace testsupport
