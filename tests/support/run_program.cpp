// runProgram: the program runs through the shell with its arguments quoted,
// its standard input, output and error in files of a scratch folder, which
// is removed once they are read.
#include "run_program.h"

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

#include "scratch_folder.h"

namespace {

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

} // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input) {
    const ScratchFolder scratch("run");
    const std::filesystem::path& folder = scratch.path();
    writeHostFile(folder / "in", input);
    std::string command = shellQuoted(program);
    for (const std::string& argument : arguments) {
        command += " " + shellQuoted(argument);
    }
    command += " <" + shellQuoted((folder / "in").string()) + " >" +
               shellQuoted((folder / "out").string()) + " 2>" +
               shellQuoted((folder / "err").string());
    const int status = std::system(command.c_str());

    ProgramResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readHostFile(folder / "out");
    result.err = readHostFile(folder / "err");
    return result;
}
