// The About box: program name, version, legal notice, and a button that starts the
// system information program when one is configured.
#pragma once

#include <QDialog>
#include <QString>

#include "core/platform.h"

namespace navo {

// The system information program: the environment variable NAVO_SYSINFO names it.
QString ConfiguredSysInfoProgram();

class FormAbout : public QDialog {
    Q_OBJECT
public:
    // sysInfoProgram: the program System Info starts ("" for none).
    FormAbout(Platform& host, QString sysInfoProgram, QWidget* parent = nullptr);

    // Starts the system information program, or says that it is unavailable.
    void StartSysInfo();

private:
    Platform& host_;
    QString sysInfoProgram_;
};

// "Version 0.1.0": the program's major, minor and revision numbers.
QString VersionText();

}  // namespace navo
