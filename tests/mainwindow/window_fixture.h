#pragma once
// A main window on a fresh machine, with its settings in a folder of its own, message and
// input boxes answered by a script and the file dialog replaced by a recorder.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/machine.h"
#include "iobus/io_system.h"
#include "system/navo_system.h"
#include "mainwindow/box_service.h"
#include "core/file_name_service.h"
#include "mainwindow/ui/main_window.h"
#include "mainwindow/ui/qt_platform.h"

namespace navo::testing {

struct ScriptedBoxes : BoxService {
    struct Box {
        std::string Text;
        std::string Title;
    };
    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons, MsgIcon) override {
        Messages.push_back({std::string(text), std::string(title)});
        if (MessageAnswers.empty()) return MsgResult::Ok;
        const MsgResult answer = MessageAnswers.front();
        MessageAnswers.pop_front();
        return answer;
    }
    std::string InputBox(std::string_view prompt, std::string_view title, std::string_view) override {
        Prompts.push_back({std::string(prompt), std::string(title)});
        if (Answers.empty()) return "";
        std::string answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::vector<Box> Messages;
    std::vector<Box> Prompts;
    std::deque<std::string> Answers;
    std::deque<MsgResult> MessageAnswers;  // answers in turn; OK when none is left
};

struct RecordingFileDialog : FileDialogRunner {
    std::optional<FileDialogAnswer> Run(const FileDialogRequest& request) override {
        Requests.push_back(request);
        if (Paths.empty()) return std::nullopt;
        FileDialogAnswer answer{Paths.front()};
        Paths.pop_front();
        return answer;
    }
    std::vector<FileDialogRequest> Requests;
    std::deque<std::string> Paths;  // answers in turn; cancel when none is left
};

// Points the settings store of every window made from now on at a new empty folder.
class SettingsFolder {
public:
    SettingsFolder() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path()); }
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// One program: platform, machine, bus and main window, started as the program starts.
struct Program {
    explicit Program(std::string_view profile) : host(profile, boxes), sys(host), m(sys.M), io(sys.Io) {
        m.ProfileName = std::string(profile);
        host.AttachMachine(&m);
        window = std::make_unique<MainWindow>(sys, host, files);
        window->Load();
        window->show();
        sys.InitMachine();
        window->PanelModel().SetThrottle(20);
        window->PanelModel().SetHaltFactor(8);
    }

    template <typename T>
    T* Find(const char* name) {
        T* widget = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString Text(const char* name) {
        if (auto* label = window->findChild<QLabel*>(QString::fromLatin1(name))) return label->text();
        if (auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name))) return edit->text();
        if (auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name))) return button->text();
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
    void Retype(const char* name, const QString& text) { Find<QLineEdit>(name)->setText(text); }

    ScriptedBoxes boxes;
    RecordingFileDialog files;
    QtPlatform host;
    NavoSystem sys;
    Machine& m;
    IoSystem& io;
    std::unique_ptr<MainWindow> window;
};

}  // namespace navo::testing
