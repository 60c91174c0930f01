#pragma once

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LineFile.h"

namespace platform {

enum class LogLevel { Message, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// Where log lines go: stderr, a file, or a capture for tests.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
    // A sink that keeps only errors and exceptions says so: messages are then not even formatted.
    virtual bool TakesMessages() const { return true; }
};

class StderrSink : public LogSink {
public:
    void Write(const LogEntry& entry) override;
};

class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path) : file_(path) {}
    void Write(const LogEntry& entry) override;

private:
    LineFile file_;
};

// Keeps every line in memory; tests read the game's diagnostics from here.
class CaptureSink : public LogSink {
public:
    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    std::vector<std::string> Lines() const;
    bool Contains(std::string_view text) const;
    std::vector<LogEntry> entries;
};

// The one debug log. Sinks are shared so a test can keep reading its capture.
class Debug {
public:
    static void Log(std::string_view text);
    static void LogError(std::string_view text);
    static void LogException(const std::exception& error);
    static void LogException(std::string_view text);

    // Formats only when a sink takes messages.
    template <class... Args>
    static void Log(fmt::format_string<Args...> format, Args&&... args) {
        if (Listening()) Log(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
    }
    static bool Listening();

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();

private:
    static void Write(LogLevel level, std::string_view text);
};

}  // namespace platform
