// Standard input, output and error open before a program opens anything else. A program
// started with one of them closed (`<&-`, `>&-`, a parent or a service manager that closed
// it) would hand that descriptor number to the first file it opens: its console output
// would then be written into that file (a mounted disk image, say), or the file read as
// what the user types. Every program that opens files calls this first thing in main().
#pragma once

namespace navo {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null: standard input for
// reading, standard output and error for writing. The ones already open stay as they are.
// False when one could not be opened (no /dev/null): the program should then end before it
// opens anything.
bool OpenClosedStandardStreams();

// Makes the C library's standard error (stderr, unbuffered as before) write through
// HostWriteAll (host_calls.h), so a message into a pipe whose reader stopped reading holds
// the program only until it was asked to end, and is then dropped. False when the stream
// could not be made (stderr stays as it was).
bool WriteStandardErrorThroughHostCalls();

// The exit code of a program that wrote its result to the C library's standard output
// (stdout, std::cout): `code` once every byte given to it was written, else 74 (EX_IOERR)
// after a line "PROGRAM: standard output: CAUSE" on standard error, so that a result that
// went nowhere (`> /dev/full`, a failing disk) never ends as though it had been written.
// Called last thing before main returns.
int FinishStandardOutput(const char* program, int code);

}  // namespace navo
