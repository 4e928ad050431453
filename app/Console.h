#pragma once
// The game program's console: commands typed at a prompt or read from a script, one per line.
// A bad command is reported and the game goes on.

#include <iosfwd>
#include <string>
#include <vector>

class Console {
  public:
    explicit Console(std::ostream& out) : out_(out) {}

    // Runs one command line; false once "quit" was given.
    bool Execute(const std::string& line);
    // Runs every line of a stream; stops at "quit" or the end. With a prompt when interactive.
    void Run(std::istream& in, bool interactive);

    int errors() const { return errors_; }

  private:
    using Args = std::vector<std::string>;
    void Help();
    void Objects(const Args& a);
    void Inspect(const Args& a);
    void Set(const Args& a);
    void Step(const Args& a);
    void RunTime(const Args& a);
    void Scene(const Args& a);
    void Prefs(const Args& a);
    void Time(const Args& a);
    void Error(const std::string& what);

    std::ostream& out_;
    int           errors_ = 0;
};
