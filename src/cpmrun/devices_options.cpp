// The device options: a printer whose page is written out after the run, a host serial
// port opened at the start, a spooler to a file or a host printer, network ports that
// listen, connect or wait for the main listener, and the system's main listener started. A run
// with a port, spooler or listener gets an offscreen application whose events its yields
// process (a printer needs none: its page is plain memory); the ports' logs and the
// listener's status go to standard error. Sends still pending when the guest ends go out
// and each connection ends gracefully, within a time limit, before the program exits, and
// the bytes a serial port still holds go out too. A device that fails tells the run's host
// itself (Platform::DeviceFailed), which ends the run when the device can take no more output.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

#include "core/host/end_signals.h"
#include "core/host/runtime_folder.h"
#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "devices/host_printers.h"
#include "devices/main_listener.h"
#include "devices/net_port.h"
#include "devices/printer_console.h"
#include "devices/serial_console.h"
#include "devices/spooler_console.h"

namespace navo::cpmrun {

namespace {

// Longest wait for pending network sends and the connections' ends after the run; after an
// end signal, only while their bytes leave (kEndStallMs).
constexpr int kFlushLimitMs = 3000;
// The longest the wait sleeps without an event: it looks at its limits that often.
constexpr int kFlushRestMs = 20;

// Runs the events that come, sleeping until the first of them, kFlushRestMs at most: a send
// whose peer takes nothing costs no processor while it waits, and goes on as soon as the
// socket can take more.
void RestForEvents() {
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(kFlushRestMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Writes each new part of a port's log to standard error.
class LogToStderr : public NetPortView, public SerialView {
public:
    LogToStderr(std::function<const std::string&()> log, int device) : log_(std::move(log)), device_(device) {}
    void ShowWindow() override {}
    void Beep() override {}
    void ModelChanged() override {
        const std::string& log = log_();
        if (log.size() < shown_) shown_ = 0;  // trimmed at its front
        if (log.size() == shown_) return;
        std::string part = log.substr(shown_);
        shown_ = log.size();
        std::string line;
        for (char c : part) {
            if (c == '\r') continue;
            if (c == '\n') {
                if (!line.empty()) std::fprintf(stderr, "device %d: %s\n", device_, line.c_str());
                line.clear();
            } else {
                line.push_back(c);
            }
        }
        if (!line.empty()) std::fprintf(stderr, "device %d: %s\n", device_, line.c_str());
    }

private:
    std::function<const std::string&()> log_;
    int device_;
    std::size_t shown_ = 0;
};

struct Devices {
    explicit Devices(Session& s)
        : Ports(s.System.NetPorts), Printers(s.System.Printers), Listener(s.System.Listener) {}
    // The system's listener outlives the application made here: its server closes first.
    ~Devices() { Listener.Close(); }
    std::unique_ptr<QGuiApplication> App;
    NetPortPorts& Ports;     // the machine's
    LpPrinters& Printers;
    MainListener& Listener;  // the machine's
    std::map<int, std::unique_ptr<PrinterConsole>> PrinterPorts;
    std::map<int, std::unique_ptr<SerialConsole>> SerialPorts;
    std::map<int, std::unique_ptr<SpoolerConsole>> Spoolers;
    std::map<int, std::unique_ptr<NetPortConsole>> NetPorts;
    std::vector<std::unique_ptr<LogToStderr>> Logs;
    bool ListenerAsked = false;  // --main-listen was given
    bool AppStepAdded = false;
    bool FlushStepAdded = false;
};

constexpr std::string_view kSpoolFile = "file:", kSpoolPrinter = "printer:", kSpoolAppend = ",append";

// A spooler's destination: "file:PATH[,append]" or "printer:NAME".
struct SpoolTarget {
    bool ToFile = false;
    bool Append = false;
    std::string Target;  // the path or the printer's name
};
SpoolTarget SpoolTargetOf(const std::string& dest) {
    SpoolTarget t;
    t.ToFile = dest.starts_with(kSpoolFile);
    t.Target = dest.substr(t.ToFile ? kSpoolFile.size() : std::min(dest.size(), kSpoolPrinter.size()));
    if (t.ToFile && t.Target.size() > kSpoolAppend.size() && t.Target.ends_with(kSpoolAppend)) {
        t.Append = true;
        t.Target.resize(t.Target.size() - kSpoolAppend.size());
    }
    return t;
}

// The file of "N=file:PATH[,append]"; empty for a printer.
std::string SpoolFilePath(const std::string& word) {
    const SpoolTarget t = SpoolTargetOf(PathAfterEquals(word));
    return t.ToFile ? t.Target : std::string();
}

// "N=REST" of `option`: the device number, which the option then holds, and the rest.
std::string SplitDevice(Session& s, const char* option, const std::string& word, int& device, std::string& rest) {
    const auto eq = word.find('=');
    uint64_t n = 0;
    if (eq == std::string::npos || !ParseUnsigned(word.substr(0, eq), kDeviceCount - 1, n) || eq + 1 >= word.size())
        return "N=... with a device number 0 to 15";
    device = static_cast<int>(n);
    rest = word.substr(eq + 1);
    return ClaimDevice(s, device, option);
}

// The application before the devices' own attach steps, once; the run's yields then
// deliver socket and serial events.
void NeedApplication(Session& s, Devices& d) {
    if (d.AppStepAdded) return;
    d.AppStepAdded = true;
    s.AttachSteps.push_back([&d](Session& s) {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "navo-cpmrun";
            static char* argv[] = {name, nullptr};
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            ProvideRuntimeFolder("navo-cpmrun");  // which Qt asks for, and cron or ssh do not give
            d.App = std::make_unique<QGuiApplication>(argc, argv);
        }
        s.Runner.SetYieldHook([] { QCoreApplication::processEvents(); });
        return true;
    });
}

// After the run: the network ports' pending sends, then each connection ended gracefully
// (NetCloses), all within kFlushLimitMs: the peer gets every byte the guest sent, unless it
// takes none while it still sends, and the bytes its end then drops are reported (74).
void NeedFlush(Session& s, Devices& d) {
    if (d.FlushStepAdded) return;
    d.FlushStepAdded = true;
    s.EndSteps.push_back([&d](Session&) {
        DrainBound bound(kFlushLimitMs);
        for (;;) {
            bool pending = false;
            qint64 left = 0;
            for (auto& [n, p] : d.NetPorts) {
                pending = pending || !p->SendDone;
                left += p->Unsent();
            }
            if (!pending || bound.Over(left)) break;
            RestForEvents();
        }
        for (auto& [n, p] : d.NetPorts) p->Unload();
        d.Ports.Closes.Finish(bound.LeftMs());
        QCoreApplication::processEvents();
        return true;
    });
}

template <class T>
void Attach(Session& s, int type, int device, T* console) {
    s.AttachSteps.push_back([type, device, console](Session& s) {
        s.Consoles.Serve(type, device, console);
        s.Io.Devices.ConsoleTypes[device] = type;
        return true;
    });
}

}  // namespace

void AddDeviceOptions(OptionTable& table, Session& session) {
    Devices& d = session.Own<Devices>(session);

    table.Add({"--printer", "N=FILE", OutputFile(kAnyEnding, 0, PathAfterEquals),
               "device N is a printer; its page is written to FILE after the run (.rtf: rich text)",
               [&d](Session& s, const std::vector<std::string>& a) {
                   int n = 0;
                   std::string path;
                   if (std::string e = SplitDevice(s, "--printer", a[0], n, path); !e.empty()) return e;
                   auto& slot = d.PrinterPorts[n];
                   slot = std::make_unique<PrinterConsole>(s.M, s.Io.Devices, n);
                   PrinterConsole* p = slot.get();
                   Attach(s, ConsolePrinter, n, p);
                   // A page that is not written is told to the host by the printer.
                   s.EndSteps.push_back([p, path](Session&) {
                       std::string ext = std::filesystem::path(path).extension().string();
                       for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                       if (ext == ".rtf")
                           p->SaveRtf(path);
                       else
                           p->SaveText(path);
                       return true;
                   });
                   return std::string();
               }});

    table.Add({"--serial", "N=PATH", InputFile(0, PathAfterEquals),
               "device N is a serial port on the host port PATH (a tty or pty; PATH wins over a SerialN/PortName "
               "setting), opened at the start; what the guest wrote leaves before it closes",
               [&d](Session& s, const std::vector<std::string>& a) {
                   int n = 0;
                   std::string path;
                   if (std::string e = SplitDevice(s, "--serial", a[0], n, path); !e.empty()) return e;
                   NeedApplication(s, d);
                   auto& slot = d.SerialPorts[n];
                   slot = std::make_unique<SerialConsole>(s.M, s.Io.Devices, n);
                   SerialConsole* p = slot.get();
                   d.Logs.push_back(std::make_unique<LogToStderr>([p]() -> const std::string& { return p->Log(); }, n));
                   p->SetView(d.Logs.back().get());
                   // The port's path wins over a stored or --setting one, whatever their order: it
                   // is stored after them, before the port's settings are read at initialisation.
                   s.AttachSteps.push_back([n, path](Session& s) {
                       s.Host.WriteSetting("Serial" + std::to_string(n), "PortName", path);
                       return true;
                   });
                   Attach(s, ConsoleComPort, n, p);
                   s.InitSteps.push_back([p](Session& s) {
                       p->OpenClose();
                       if (p->PortOpen()) return true;
                       return s.Refuse(kExitNoInput);
                   });
                   // The port closes as its window does: what the guest wrote leaves first
                   // (bytes that cannot are told to the host by the port).
                   s.EndSteps.push_back([p](Session&) {
                       p->Unload();
                       return true;
                   });
                   return std::string();
               }});

    table.Add({"--spool", "N=DEST", OutputFile(kAnyEnding, 0, SpoolFilePath),
               "device N is a spooler to file:PATH[,append] or printer:NAME (sent as one raw job at the end); "
               "the file is opened as the guest starts, and one in use by another drive or program is refused",
               [&d](Session& s, const std::vector<std::string>& a) {
                   int n = 0;
                   std::string dest;
                   if (std::string e = SplitDevice(s, "--spool", a[0], n, dest); !e.empty()) return e;
                   const SpoolTarget spool = SpoolTargetOf(dest);
                   if (!spool.ToFile && dest.rfind(kSpoolPrinter, 0) != 0)
                       return std::string("file:PATH[,append] or printer:NAME");
                   const bool toFile = spool.ToFile, append = spool.Append;
                   const std::string target = spool.Target;
                   if (target.empty()) return std::string("a file path or printer name");
                   NeedApplication(s, d);
                   auto& slot = d.Spoolers[n];
                   slot = std::make_unique<SpoolerConsole>(s.M, s.Io.Devices, n, d.Printers);
                   SpoolerConsole* p = slot.get();
                   Attach(s, ConsoleSpooler, n, p);
                   // A spool file is opened with the other outputs the guest writes from its
                   // start: claimed (locked, nothing emptied) with them, then opened; a printer
                   // starts its document with the claims.
                   const auto opened = [p](Session& s) { return p->HostLineOpen() || s.Refuse(kExitOutputFailed); };
                   s.StartOutputs.push_back({[p, toFile, append, target, opened](Session& s) {
                                                 if (!toFile) {
                                                     p->SelectDestination(SpoolToPrinter);
                                                     p->SetPrinterName(target);
                                                     p->Command();
                                                     return opened(s);
                                                 }
                                                 p->SetFileName(target);
                                                 p->Append = append;
                                                 p->SelectDestination(SpoolToFile);
                                                 return p->ClaimFile() || s.Refuse(kExitOutputFailed);
                                             },
                                             [p, toFile, opened](Session& s) {
                                                 if (toFile) p->Command();
                                                 return opened(s);
                                             },
                                             [p](Session&) { p->GiveBackFile(); }});
                   s.EndSteps.push_back([p](Session&) {
                       p->Unload();  // closes the file, or sends the job; a failure is told to the host
                       return true;
                   });
                   return std::string();
               }});

    table.Add({"--net", "N=MODE", kNoFile,
               "device N is a network port: standalone, child or client:HOST:PORT, started at the start; what the "
               "guest sent goes out before its connection ends (3 s at most; bytes lost then: exit code 74)",
               [&d](Session& s, const std::vector<std::string>& a) {
                   int n = 0;
                   std::string mode;
                   if (std::string e = SplitDevice(s, "--net", a[0], n, mode); !e.empty()) return e;
                   int32_t serverMode = NetStandalone;
                   std::string host;
                   uint64_t port = 0;
                   if (mode == "standalone") {
                       serverMode = NetStandalone;
                   } else if (mode == "child") {
                       serverMode = NetChild;
                   } else if (mode.rfind("client:", 0) == 0) {
                       serverMode = NetClient;
                       const std::string rest = mode.substr(7);
                       const auto colon = rest.rfind(':');
                       if (colon == std::string::npos || colon == 0 || !ParseUnsigned(rest.substr(colon + 1), 65535, port) ||
                           port == 0)
                           return std::string("client:HOST:PORT");
                       host = rest.substr(0, colon);
                   } else {
                       return std::string("standalone, child or client:HOST:PORT");
                   }
                   NeedApplication(s, d);
                   NeedFlush(s, d);
                   auto& slot = d.NetPorts[n];
                   slot = std::make_unique<NetPortConsole>(s.M, s.Io.Devices, n, d.Ports);
                   NetPortConsole* p = slot.get();
                   d.Logs.push_back(std::make_unique<LogToStderr>([p]() -> const std::string& { return p->Log(); }, n));
                   p->SetView(d.Logs.back().get());
                   Attach(s, ConsoleNetPort, n, p);
                   s.InitSteps.push_back([p, serverMode, host, port](Session& s) {
                       if (serverMode == NetClient) {
                           p->RemoteHost = host;
                           p->RemotePort = static_cast<int32_t>(port);
                       }
                       p->StartNetServer(serverMode);
                       return true;
                   });
                   return std::string();
               }});

    table.Add({"--main-listen", "PORT", kNoFile,
               "the main network listener on PORT hands connections to child network ports",
               [&d](Session& s, const std::vector<std::string>& a) {
                   uint64_t port = 0;
                   if (!ParseUnsigned(a[0], 65535, port) || port == 0) return std::string("a port 1 to 65535");
                   if (d.ListenerAsked) return std::string("given twice");
                   d.ListenerAsked = true;
                   NeedApplication(s, d);
                   // The port is the listener's before any step runs, so a child network
                   // port named before this option waits for the main listener on it too.
                   s.AttachSteps.push_back([&d, port](Session&) {
                       d.Ports.MainListenPort = static_cast<int32_t>(port);
                       return true;
                   });
                   s.InitSteps.push_back([&d](Session& s) {
                       d.Listener.SetStatusSink([](const std::string& t) {
                           std::fprintf(stderr, "main listener: %s\n", t.c_str());
                       });
                       d.Listener.StartMainServer();
                       if (d.Listener.Listening()) return true;
                       return s.Refuse(kExitNoInput);
                   });
                   return std::string();
               }});
}

}  // namespace navo::cpmrun
