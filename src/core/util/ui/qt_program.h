// The start every Qt program of Navo makes (navo, Tolva, Perin, navo-cpmrun's windows), in
// one place: the runtime folder Qt asks for, given before the application object is made
// (runtime_folder.h); the application object; then what the whole program installs on it:
// its one-line fields take one line of a paste (one_line_fields.h). Something every program
// should have from its start goes in here.
#pragma once

#include <QApplication>
#include <string_view>

namespace navo {

namespace qt_program {

// Gives the process its runtime folder as it is made, before the application.
struct BeforeApplication {
    explicit BeforeApplication(std::string_view program);
};

// Installs what every program has on its application, once it exists.
void AfterApplication();

}  // namespace qt_program

// A program's application object, made the way every program makes it, from its start to
// its end. `Application` is QApplication or the program's own class derived from it.
template <class Application = QApplication>
class QtProgram : private qt_program::BeforeApplication {
public:
    // `program` names the runtime folder when one must be made ("navo" gives navo-runtime);
    // argc and argv go to the application and must outlive it.
    QtProgram(std::string_view program, int& argc, char** argv) : BeforeApplication(program), app_(argc, argv) {
        qt_program::AfterApplication();
    }
    QtProgram(const QtProgram&) = delete;
    QtProgram& operator=(const QtProgram&) = delete;

private:
    Application app_;
};

}  // namespace navo
