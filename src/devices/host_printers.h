// The host's printers as the spooler sees them: the installed printers, the program's
// current printer, and one raw document per call, handed over as a file. On Linux the
// CUPS commands serve: "lpstat -e" lists the printers, "lpstat -d" names the default, and
// "lp -d NAME -o raw -t TITLE -- FILE" queues the file (a copy: the caller may remove it
// once the call returns). Run with an argument list, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace navo {

class HostPrinters {
public:
    virtual ~HostPrinters() = default;
    virtual std::vector<std::string> Printers() = 0;
    // The program's current printer: the host's default until one is chosen.
    virtual std::string CurrentPrinter() = 0;
    virtual void SetCurrentPrinter(const std::string& name) = 0;
    // Sends the file's bytes as one raw document; false with the reason when it failed.
    virtual bool PrintFile(const std::string& printer, const std::string& title, const std::string& path,
                           std::string& error) = 0;
};

class LpPrinters : public HostPrinters {
public:
    std::vector<std::string> Printers() override;
    std::string CurrentPrinter() override;
    void SetCurrentPrinter(const std::string& name) override { current_ = name; }
    bool PrintFile(const std::string& printer, const std::string& title, const std::string& path,
                   std::string& error) override;

private:
    std::string current_;
    bool currentAsked_ = false;
};

}  // namespace navo
