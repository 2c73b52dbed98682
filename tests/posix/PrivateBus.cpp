/*
 * Runs a dbus-daemon as a child process and reads its address from a pipe tied to the child's
 * standard output. A child that gives no address is ended and reaped here; on success the caller
 * owns the process and has to do both.
 */
#include "posix/PrivateBus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace parvex::testing {

pid_t StartPrivateBus(std::string& address, std::string& failure) {
  int out[2];
  if (::pipe(out) != 0) {
    failure = "no pipe";
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char program[] = "dbus-daemon";
  char session[] = "--session";
  char nofork[] = "--nofork";
  char print[] = "--print-address";
  char* argv[] = {program, session, nofork, print, nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    failure = "dbus-daemon cannot be started";
    return -1;
  }
  pollfd ready{out[0], POLLIN, 0};
  char buffer[512];
  ssize_t got = 0;
  // Waits ten seconds at most. If the daemon exits without printing, poll reports the hang-up and
  // read returns 0, which counts as a failure below.
  if (::poll(&ready, 1, 10000) == 1)
    got = ::read(out[0], buffer, sizeof buffer);
  ::close(out[0]);
  if (got <= 0) {
    failure = "dbus-daemon printed no address";
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return -1;
  }
  address.assign(buffer, static_cast<std::size_t>(got));
  // If nothing but line breaks came, npos + 1 wraps to 0 and the whole text is erased.
  address.erase(address.find_last_not_of("\r\n") + 1);
  return pid;
}

}  // namespace parvex::testing
