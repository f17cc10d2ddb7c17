/*
 * Runs the program on the arguments after its own name, then calls EndAsSignalled before returning
 * the code.
 */
#include "machines/linux/host_program.h"
#include "machines/linux/signals.h"

int main(int argc, char** argv) {
    const int code = host::RunHostProgram({const_cast<const char* const*>(argv) + 1, static_cast<size_t>(argc - 1)});
    host::EndAsSignalled();
    return code;
}
