/*
 * Program entry: passes the arguments to runProgram and returns its result.
 */
#include "gui/startup.h"

int main(int argc, char **argv)
{
    return kalvor::runProgram(argc, argv);
}
