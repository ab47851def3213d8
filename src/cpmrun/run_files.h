#pragma once
// The files a run reads and writes, as its command line names them. Every option states in
// its table entry whether an argument names a file and which way it goes (FileArgument), the
// command line records each here, and Check compares them all before anything is read or
// written:
//
// - an output that is the same file as an input (the same device and inode, links followed:
//   the mounted image, the program, a file loaded) or as another output refuses the run
//   (exit code 64), naming both options; an image mounted for writing that is the same file as
//   any other the run names (another drive's image, read-only too) refuses it too, since an
//   image has one writer; standard input is an input, standard output and error are
//   outputs. Where standard error is one of the two, the refusal is told on
//   standard output instead (nowhere, where that is one too), and a standard stream that
//   is one is pointed at /dev/null, so nothing of the run lands in the file;
// - an output whose folder does not exist, that is a folder, or whose name lacks the ending
//   its writer takes, refuses it too (74);
// - a path into the program's own descriptors (/dev/fd/N, /proc/self/fd/N, /dev/stdout, by
//   any link) names the file that descriptor was open on when the program started; one
//   that names a descriptor not open then refuses the run (74 for an output, 66 for an
//   input), since by the time it is opened the number may be one of the run's own files.
//
// A pipe or device is the same file as nothing, and outputs that write through one of the
// program's own descriptors (/dev/stdout, /dev/fd/N) take their bytes in order one after the
// other, so they never clash with each other nor with standard output and error.

#include <string>
#include <vector>

#include "core/util/file_endings.h"

namespace navo::cpmrun {

// Which way a file named on the command line goes. Answer: a path the debug console's file
// dialogs get, to read or to write; it counts as an output, but answers may repeat a path.
// Image: a disk image mounted for writing, read and written in place while the run lasts.
enum class FileRole { None, Input, Output, Answer, Image };

struct FileUse {
    FileRole Role = FileRole::None;
    std::string Name;     // the option and its argument as the message names them
    std::string Path;     // empty for a descriptor of the program's own
    int Descriptor = -1;  // standard input, output or error
    const FileEndings* Endings = &kAnyEnding;  // what an output's name must end in
};

class RunFiles {
public:
    void Add(FileRole role, std::string name, std::string path, const FileEndings& endings = kAnyEnding);
    void AddDescriptor(FileRole role, std::string name, int descriptor);

    // The refusal on standard error and its exit code; 0 when the files may be used.
    int Check() const;

private:
    std::vector<FileUse> uses_;
};

}  // namespace navo::cpmrun
