// Loading jobs that the test lets through one by one: each run records its
// path, then waits until the test releases that path; a job may throw an
// engine::Exception or a foreign exception once released.
#pragma once

#include "engine/Exception.h"
#include "engine/Object.h"
#include "resources/IVornhelmXMLResource.h"
#include "tests/support/Eventually.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace datatest {

using testsupport::eventually;

class LoaderJobGate {
public:
    enum class Outcome { PASS, ENGINE_ERROR, FOREIGN_ERROR };

    void release(const std::string& path)
    {
        {
            std::lock_guard<std::mutex> guard(lock_);
            released_.insert(path);
        }
        changed_.notify_all();
    }
    void releaseAll()
    {
        {
            std::lock_guard<std::mutex> guard(lock_);
            all_ = true;
        }
        changed_.notify_all();
    }
    void failWith(const std::string& path, Outcome outcome)
    {
        std::lock_guard<std::mutex> guard(lock_);
        outcomes_.emplace_back(path, outcome);
    }
    // The paths whose runs have begun, in order.
    std::vector<std::string> started() const
    {
        std::lock_guard<std::mutex> guard(lock_);
        return started_;
    }
    bool waitStarted(const std::string& path) const
    {
        return eventually([&] {
            for (const std::string& begun : started())
                if (begun == path)
                    return true;
            return false;
        });
    }

    void run(const std::string& path)
    {
        std::unique_lock<std::mutex> guard(lock_);
        started_.push_back(path);
        changed_.wait(guard, [&] { return all_ || released_.count(path) != 0; });
        for (const auto& [failing, outcome] : outcomes_) {
            if (failing != path)
                continue;
            if (outcome == Outcome::ENGINE_ERROR)
                throw engine::Exception("job " + path + " failed");
            if (outcome == Outcome::FOREIGN_ERROR)
                throw 42;
        }
    }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> started_;
    std::set<std::string> released_;
    std::vector<std::pair<std::string, Outcome>> outcomes_;
    bool all_ = false;
};

// One job's reader, running through the gate.
class GatedReader : public engine::Object, public IVornhelmXMLResource {
public:
    explicit GatedReader(LoaderJobGate& gate) : gate_(gate) {}
    void run(const std::string& path) override { gate_.run(path); }

private:
    LoaderJobGate& gate_;
};

} // namespace datatest
