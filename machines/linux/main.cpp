/*
 * Hands the arguments after the program name to RunHostProgram.
 */
#include "machines/linux/host_program.h"

int main(int argc, char** argv) {
    return host::RunHostProgram({const_cast<const char* const*>(argv) + 1, static_cast<size_t>(argc - 1)});
}
