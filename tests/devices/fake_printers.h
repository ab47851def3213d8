#pragma once
// Host printers for the spooler's tests.

#include <string>
#include <vector>

#include "device_fixture.h"
#include "devices/host_printers.h"

namespace navo::testing {

// Host printers that answer from a list and keep the documents they were given.
class FakePrinters : public HostPrinters {
public:
    std::vector<std::string> Printers() override { return Names; }
    std::string CurrentPrinter() override { return Current; }
    void SetCurrentPrinter(const std::string& name) override { Current = name; }
    bool PrintFile(const std::string& printer, const std::string& title, const std::string& path,
                   std::string& error) override {
        Jobs.push_back({printer, title, FileText(path), path});
        if (Fail) error = "queue stopped";
        return !Fail;
    }
    struct Job {
        std::string Printer, Title, Bytes, Path;
    };
    std::vector<std::string> Names = {"Office", "Draft"};
    std::string Current = "Draft";
    std::vector<Job> Jobs;
    bool Fail = false;
};

}  // namespace navo::testing
