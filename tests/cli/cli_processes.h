// Running the built tessaly-cli as a process of its own: to signal or kill it part-way, or to run
// it with a limit on its memory or threads, or as another user.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::testing {

struct ProcessSetup {
  std::optional<rlim_t> addressSpace;    // RLIMIT_AS, bytes
  std::optional<rlim_t> processes;       // RLIMIT_NPROC
  std::optional<rlim_t> fileSize;        // RLIMIT_FSIZE, bytes
  std::optional<uid_t> user;             // run as this user (and its own group); needs root
  std::string errorFile;                 // where standard error goes; empty: /dev/null
  std::vector<std::string> environment;  // NAME=VALUE settings added to the test's own
};

// Starts tessaly-cli with args; gives its process id.
inline pid_t startCli(const std::vector<std::string>& args, const ProcessSetup& setup = {}) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int out = ::open("/dev/null", O_WRONLY);
  ::dup2(out, STDOUT_FILENO);
  const int err = setup.errorFile.empty()
                      ? out
                      : ::open(setup.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  ::dup2(err, STDERR_FILENO);
  for (const std::string& setting : setup.environment)
    ::putenv(const_cast<char*>(setting.c_str()));
  if (setup.addressSpace) {
    const rlimit limit{*setup.addressSpace, *setup.addressSpace};
    ::setrlimit(RLIMIT_AS, &limit);
  }
  if (setup.user) {
    const passwd* account = ::getpwuid(*setup.user);
    const gid_t group = account != nullptr ? account->pw_gid : *setup.user;
    if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(*setup.user) != 0)
      ::_exit(125);
  }
  if (setup.fileSize) {
    const rlimit limit{*setup.fileSize, *setup.fileSize};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (setup.processes) {
    const rlimit limit{*setup.processes, *setup.processes};
    ::setrlimit(RLIMIT_NPROC, &limit);
  }
  std::vector<char*> argv{const_cast<char*>(TESSALY_CLI_PATH)};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(TESSALY_CLI_PATH, argv.data());
  ::_exit(127);
}

struct Ending {
  bool signalled = false;
  int code = -1;           // the exit status, or the signal
  long peakMemoryKib = 0;  // the most memory the process held at once (resident), KiB
};

inline Ending waitFor(pid_t pid) {
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return {true, WTERMSIG(status), usage.ru_maxrss};
  return {false, WEXITSTATUS(status), usage.ru_maxrss};
}

inline Ending runCli(const std::vector<std::string>& args, const ProcessSetup& setup = {}) {
  return waitFor(startCli(args, setup));
}

}  // namespace tessaly::testing
