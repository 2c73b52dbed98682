#pragma once

#include <string>

#include <sys/types.h>

namespace parvex::testing {

// Starts a session dbus-daemon of its own and reads the address it listens on. Returns its
// process, or -1 with `failure` saying why.
pid_t StartPrivateBus(std::string& address, std::string& failure);

}  // namespace parvex::testing
