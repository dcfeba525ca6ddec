#ifndef TAVELIN_TESTS_PROCESS_HH
#define TAVELIN_TESTS_PROCESS_HH

/*
 * Running a built program as a child process and capturing what it
 * writes. The output goes to anonymous temporary files rather than pipes,
 * so several children can run at once without anyone draining them.
 * Every run has a time limit: a program that hangs is killed, with all
 * that it started, and the run fails instead of blocking the tests.
 */

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace Process {

  /// What a finished program left behind
  struct Result {
    std::string out;
    std::string err;
    /// Exit status, or -1 when a signal ended the program
    int status = -1;
    /// The signal that ended the program, or 0
    int signal = 0;
    /// Whether the program was killed at its time limit
    bool timedOut = false;
    /// Everything, for failure messages
    std::string describe(void) const {
      return (timedOut ? std::string("killed at its time limit") :
              (signal != 0) ? "ended by signal " + std::to_string(signal) :
              "exit status " + std::to_string(status)) +
        "\n--- stdout\n" + out + "--- stderr\n" + err;
    }
  };

  /// A program, its arguments and its time limit
  struct Command {
    std::string program;
    std::vector<std::string> args;
    /// Seconds of wall time after which the program is killed
    int seconds = 300;
  };

  /// A program that runs
  class Child {
    pid_t pid = -1;
    std::FILE* out = nullptr;
    std::FILE* err = nullptr;
    std::chrono::steady_clock::time_point deadline;

    static std::string slurp(std::FILE* f) {
      std::string s;
      std::rewind(f);
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        s.append(buf, n);
      std::fclose(f);
      return s;
    }
  public:
    explicit Child(const Command& c)
      : out(std::tmpfile()), err(std::tmpfile()),
        deadline(std::chrono::steady_clock::now() + std::chrono::seconds(c.seconds)) {
      if ((out == nullptr) || (err == nullptr))
        throw std::runtime_error("no temporary file for " + c.program);
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(c.program.c_str()));
      for (const std::string& a : c.args)
        argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      std::vector<std::string> env;
      for (char** e = environ; *e != nullptr; e++)
        if (std::string(*e).compare(0, 13, "LSAN_OPTIONS=") != 0)
          env.push_back(*e);
#ifdef TAVELIN_CHILD_LSAN_OPTIONS
      // The children's own leak suppressions, and no note on using them
      env.push_back("LSAN_OPTIONS=" TAVELIN_CHILD_LSAN_OPTIONS);
#endif
      std::vector<char*> envp;
      for (std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
      envp.push_back(nullptr);
      posix_spawn_file_actions_t fa;
      posix_spawn_file_actions_init(&fa);
      posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", 0, 0);
      posix_spawn_file_actions_adddup2(&fa, fileno(out), STDOUT_FILENO);
      posix_spawn_file_actions_adddup2(&fa, fileno(err), STDERR_FILENO);
      // A group of its own, so that a kill reaches whatever it started
      posix_spawnattr_t sa;
      posix_spawnattr_init(&sa);
      posix_spawnattr_setflags(&sa, POSIX_SPAWN_SETPGROUP);
      posix_spawnattr_setpgroup(&sa, 0);
      int e = posix_spawn(&pid, c.program.c_str(), &fa, &sa, argv.data(), envp.data());
      posix_spawnattr_destroy(&sa);
      posix_spawn_file_actions_destroy(&fa);
      if (e != 0)
        throw std::runtime_error("cannot start " + c.program);
    }
    /// Send \a sig to the program
    void signal(int sig) const {
      kill(pid, sig);
    }
    /// Whether the program has a handler for \a sig installed (its mask in /proc)
    bool catches(int sig) const {
      std::ifstream status("/proc/" + std::to_string(pid) + "/status");
      std::string l;
      while (std::getline(status, l))
        if (l.compare(0, 7, "SigCgt:") == 0)
          return ((std::stoull(l.substr(7), nullptr, 16) >> (sig - 1)) & 1) != 0;
      return false;
    }
    Child(const Child&) = delete;
    Child& operator =(const Child&) = delete;
    /// Wait for the end, or kill at the time limit, and collect the output
    Result finish(void) {
      Result r;
      // Seen ended but not reaped, its id cannot be reused before the kill
      bool ended = false;
      while (!ended) {
        siginfo_t info;
        info.si_pid = 0;
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0) {
          if (errno != EINTR)
            break;
        } else if (info.si_pid == pid) {
          ended = true;
        } else if (std::chrono::steady_clock::now() >= deadline) {
          r.timedOut = true;
          ended = true;
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
      }
      // Whatever is left of its group goes with it
      if (ended)
        kill(-pid, SIGKILL);
      int ws = 0;
      while ((waitpid(pid, &ws, 0) < 0) && (errno == EINTR)) {}
      r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
      r.signal = WIFSIGNALED(ws) ? WTERMSIG(ws) : 0;
      r.out = slurp(out);
      r.err = slurp(err);
      out = err = nullptr;
      return r;
    }
    ~Child(void) {
      if (out != nullptr)
        (void) finish();
    }
  };

  /// Run \a program with \a args to its end, for at most \a seconds
  inline Result
  run(const std::string& program, const std::vector<std::string>& args,
      int seconds = Command().seconds) {
    return Child(Command{program, args, seconds}).finish();
  }

  /// Run all \a commands, a few at a time; results in the same order
  inline std::vector<Result>
  runAll(const std::vector<Command>& commands) {
    size_t width = std::max(2u, std::thread::hardware_concurrency());
    std::vector<Result> results;
    for (size_t i = 0; i < commands.size(); i += width) {
      std::vector<std::unique_ptr<Child>> batch;
      for (size_t j = i; j < std::min(i + width, commands.size()); j++)
        batch.emplace_back(new Child(commands[j]));
      for (auto& c : batch)
        results.push_back(c->finish());
    }
    return results;
  }

}

#endif
