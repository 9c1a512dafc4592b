/*
 * Records the product claimed and each message box, and answers the scripted instance result
 * whatever the product.
 */
#include "platform/FakeProcess.h"

namespace plat {

FakeProcess::Instance FakeProcess::claimSingleInstance(const std::string& product)
{
    product_ = product;
    return result_;
}

bool FakeProcess::takeNotify()
{
    if (notifies_ == 0) {
        return false;
    }
    // Several notifies before one take are reported once.
    notifies_ = 0;
    return true;
}

void FakeProcess::messageBox(const std::string& caption, const std::string& text)
{
    boxes_.emplace_back(caption, text);
}

} // namespace plat
