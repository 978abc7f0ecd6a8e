// The program: everything is in the game library; main answers --help and --version, then calls
// the game's entry function.
#include "app/entry.h"
#include "platform/core/command_line.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  if (AnswerCommandLine(argc, argv, {}, exitCode)) return exitCode;
  return OmbrixMain(nullptr);
}
