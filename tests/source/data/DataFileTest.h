// The fixture of tests that read dataset files: a headless engine reading
// loose files from a temporary folder, a fresh dataset stack, and the two
// test-only classes registered ("testwidget", "testshelf").
#pragma once

#include "engine/RefPtr.h"
#include "source/data/DataSet.h"
#include "source/data/DataSetLoaderBase.h"
#include "source/data/DataSetLoaderClass.h"
#include "tests/source/data/TestDataClasses.h"
#include "tests/support/DataSetStackTest.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ScopedLoaderRows.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

namespace datatest {

class DataFileTest : public testsupport::DataSetStackTest {
protected:
    DataFileTest()
    {
        engine().setBaseDirectory(dir.path());
        engine().setFilesOnly(true);
        rows.add<TestWidgetClassLoader>("testwidget");
        rows.add<TestShelfClassLoader>("testshelf");
        TestWidgetClassLoader::made = 0;
    }

    void write(const std::string& name, const std::string& text) { dir.write(name, text); }

    // Reads the dataset files in order, as one load, into a new set "test".
    RefPtr<DataSet> load(const std::vector<std::string>& files)
    {
        DataSetLoaderClass list;
        list.name = "test";
        for (const std::string& file : files)
            list.files.push_back({file, "Data", 0, false});
        DataSetLoaderBase loader;
        return RefPtr<DataSet>(loader.loadNow(list));
    }

    // Writes the text as "data.xml" and reads it alone.
    RefPtr<DataSet> loadText(const std::string& xml)
    {
        write("data.xml", xml);
        return load({"data.xml"});
    }

    // The text of the error that reading the files ends in ("" for none),
    // without the reader's "XML Location" lines (line and column in the file).
    std::string loadError(const std::vector<std::string>& files)
    {
        std::string text = testsupport::errorOf([&] { load(files); });
        const std::string location = "\nXML Location: ";
        for (std::size_t at = text.find(location); at != std::string::npos; at = text.find(location, at))
            text.erase(at, text.find('\n', at + 1) - at);
        return text;
    }
    std::string loadTextError(const std::string& xml)
    {
        write("data.xml", xml);
        return loadError({"data.xml"});
    }

    testsupport::TempDir dir;
    testsupport::ScopedLoaderRows rows;
};

// The message as a file read ends it: the text, then the file it came from.
inline std::string inFile(const std::string& message, const std::string& file)
{
    return message + "\nXML File: " + file;
}

} // namespace datatest
