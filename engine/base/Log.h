#pragma once
// The engine log: info, warning and error lines, one global on/off switch, and sinks.
// Colour mark-up such as "<color=red>" is kept as text. Tests capture lines with LogCapture.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    static void Write(LogLevel level, std::string_view message);

    // The global switch: while off, nothing reaches any sink.
    static void SetEnabled(bool on);
    static bool Enabled();

    // The standard sink writes to standard error; it can be silenced (the console does, tests may).
    static void SetStandardSink(bool on);

    static int  AddSink(Sink sink);  // returns an id for RemoveSink
    static void RemoveSink(int id);
};

// Collects every line written while it lives; for tests and the console.
class LogCapture {
  public:
    struct Line {
        LogLevel    level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&)            = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool                     Contains(std::string_view fragment) const;
    int                      Count(std::string_view fragment) const;
    int                      Count(LogLevel level) const;
    void                     Clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
    int               id_;
};
