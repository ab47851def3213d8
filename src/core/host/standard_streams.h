// Standard input, output and error open before a program opens anything else. A program
// started with one of them closed (`<&-`, `>&-`, a parent or a service manager that closed
// it) would hand that descriptor number to the first file it opens: its console output
// would then be written into that file (a mounted disk image, say), or the file read as
// what the user types. Every program that opens files calls this first thing in main().
#pragma once

#include <string_view>

namespace navo {

// Notes which descriptors the program was given (OpenAtStart), then opens each of
// descriptors 0, 1 and 2 that is closed on /dev/null: standard input for reading, standard
// output and error for writing. The ones already open stay as they are. False when one
// could not be opened (no /dev/null): the program should then end before it opens anything.
bool OpenClosedStandardStreams();

// Whether `descriptor` was open when the program started, as OpenClosedStandardStreams
// noted it: a path such as /dev/fd/N may name only such a descriptor, since any other
// number is free for the program's own files (the first disk image it opens, say). In a
// program that noted none (a test), whether it is open now.
bool OpenAtStart(int descriptor);
// The descriptor an entry of a descriptor folder (/proc/self/fd/NAME) stands for, written as
// the host writes it (digits without a leading zero); -1 for any other name.
int DescriptorOfName(std::string_view name);

// Makes the C library's standard error (stderr, unbuffered as before, and std::cerr and
// std::clog over it) the program's one way to standard error: every line written through it
// begins with "PROGRAM: " (`program`), its own messages, the message boxes of a run without
// windows and Qt's warnings (Qt's default handler writes to stderr) alike, so no line
// reaches a script's log without the name of the program that wrote it; the writers write
// the message alone. It writes through HostWriteAll (host_calls.h), so a message into
// a pipe whose reader stopped reading holds the program only until it was asked to end, and
// is then dropped. False when the stream could not be made (stderr stays as it was).
bool WriteStandardErrorThroughHostCalls(std::string_view program);

// Makes the C library's standard output (stdout, and std::cout over it) write through
// HostWriteAll the same way, keeping the cause of the first write that failed for
// FinishStandardOutput. False when the stream could not be made (both stay as they were).
bool WriteStandardOutputThroughHostCalls();

// The exit code of a program that wrote its result to the C library's standard output
// (stdout, std::cout): `code` once every byte given to it was written, else 74 (EX_IOERR)
// after a line "PROGRAM: standard output: CAUSE" on standard error (the name written by
// standard error itself where it names every line), so that a result that went nowhere
// (`> /dev/full`, a failing disk) never ends as though it had been written.
// The cause is known where the program made standard output write through
// WriteStandardOutputThroughHostCalls, since the write that failed may lie long before.
// Called last thing before main returns.
int FinishStandardOutput(const char* program, int code);

}  // namespace navo
