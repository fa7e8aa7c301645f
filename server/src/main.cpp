#include "app/Cli.h"

// Passes the arguments to the command-line front end and returns its exit code.
int main(int argc, char **argv)
{
    return vocaby::Cli::main(argc, argv);
}
