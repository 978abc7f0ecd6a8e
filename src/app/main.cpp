// The program: everything is in the game library; main only calls its entry function.
#include <cstring>

#include "app/best_scores.h"
#include "app/entry.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--scores") == 0) return PrintBestScores();
  return OmbrixMain(nullptr);
}
