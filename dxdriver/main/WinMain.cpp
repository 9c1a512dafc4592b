// The process entry of a program built on the engine: link this object and
// define createApplication.
#include "dxdriver/CreateApplication.h"
#include "dxdriver/ProcessEntry.h"

int main(int argc, char** argv)
{
    return dxdriver::ProcessEntry::main(argc, argv, &createApplication);
}
