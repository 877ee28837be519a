// lastline-accounts: the reference account service of Last Line and its operator commands.
#include "server/CommandLine.hpp"

int main(int argc, char** argv) {
    return accounts::RunCommandLine(argc, argv);
}
