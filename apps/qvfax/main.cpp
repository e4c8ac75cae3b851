// qvfax: the host of the fax workstation library. It plays the parts that
// lie outside the library (the fax printer drivers, client programs, the
// fax server's reader, the phonebook and settings tools).
#include "qvfax/command_line/qvfax_program.h"

int main(int argc, char** argv) {
    return qvfax::runQvfax(argc, argv);
}
