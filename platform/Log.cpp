/*
 * Turns each debug call into one LogEntry and hands it to the registered sinks in the order they
 * were added. The list behind Sinks() is shared by the whole process; with no sink in it, a line
 * is dropped.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {
std::vector<std::shared_ptr<LogSink>>& Sinks() {
    // Built on first use, so static initialisers elsewhere can already add sinks.
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Error: return "error: ";
        case LogLevel::Exception: return "exception: ";
        default: return "";
    }
}
}  // namespace

void StderrSink::Write(const LogEntry& entry) { std::fprintf(stderr, "%s%s\n", Prefix(entry.level), entry.text.c_str()); }

void FileSink::Write(const LogEntry& entry) { file_.Append(std::string(Prefix(entry.level)) + entry.text); }

std::vector<std::string> CaptureSink::Lines() const {
    std::vector<std::string> lines;
    for (const auto& e : entries) lines.push_back(e.text);
    return lines;
}

bool CaptureSink::Contains(std::string_view text) const {
    // Compares whole texts: "disk" does not find "disk full".
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.text == text; });
}

void Debug::Log(std::string_view text) { Write(LogLevel::Message, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }
void Debug::LogException(const std::exception& error) { Write(LogLevel::Exception, error.what()); }
void Debug::LogException(std::string_view text) { Write(LogLevel::Exception, text); }

void Debug::AddSink(std::shared_ptr<LogSink> sink) { Sinks().push_back(std::move(sink)); }
// Compares pointers and removes every registration of that sink; an unknown one changes nothing.
void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) { std::erase(Sinks(), sink); }
void Debug::ClearSinks() { Sinks().clear(); }

bool Debug::Listening() {
    // False without sinks, so the formatting Log then skips its work.
    return std::any_of(Sinks().begin(), Sinks().end(), [](const auto& sink) { return sink->TakesMessages(); });
}

void Debug::Write(LogLevel level, std::string_view text) {
    if (Sinks().empty()) return;
    LogEntry entry{level, std::string(text)};
    // TakesMessages is not asked here, so a sink that keeps only errors must still filter by
    // level.
    for (const auto& sink : Sinks()) sink->Write(entry);
}

}  // namespace platform
