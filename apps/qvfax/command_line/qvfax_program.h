// The whole of qvfax: the host, every command group and the run of one
// command line, as its main runs it and as tests run it inside a process
// of their own.
#pragma once

namespace qvfax {

// Runs the command line (argv[0] the program's name); returns the exit
// status.
int runQvfax(int argc, const char* const* argv);

} // namespace qvfax
