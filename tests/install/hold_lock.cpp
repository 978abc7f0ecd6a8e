// SPDX-License-Identifier: GPL-2.0-or-later
// ombrix_hold_lock LOCK RELEASE: holds a write lock on the file LOCK as dpkg and apt take theirs
// (fcntl, not flock), says "held" on standard output once it has it, and lets go when the file
// RELEASE exists. The package test holds the package database's lock with it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr useconds_t kPollMicroseconds = 50000;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ombrix_hold_lock LOCK RELEASE\n");
    return 2;
  }
  const int fd = ::open(argv[1], O_RDWR | O_CREAT, 0640);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  struct flock whole{};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLKW, &whole) != 0) {
    std::perror("fcntl");
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  while (::access(argv[2], F_OK) != 0) ::usleep(kPollMicroseconds);
  ::close(fd);
  return 0;
}
