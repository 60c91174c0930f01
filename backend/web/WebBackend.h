#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SaveStore.h"

namespace backend {

struct WebOptions {
    bool sound = true;
    // Tests drive the frames themselves (tavrinel.step in the page), each 1/60 s, so a run in the
    // browser steps exactly as a desktop script does.
    bool manualFrames = false;
    double maxStep = 0.1;  // a real-time step never exceeds this (a hidden tab does not jump the game)
};

// The browser page: a full-screen canvas, pointer and key input, WebAudio, links and storage. The
// page script (site/page.js) calls the exported tavrinel_* functions; only this folder sees the
// browser. The backend lives for the life of the page.
class WebBackend {
public:
    WebBackend(platform::Engine& engine, WebOptions options);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Takes over sound and links and hands the page its frame loop; returns at once.
    void Start();
    // What tavrinel.dumpScene() in the page answers, for checking a browser run against the desktop.
    void SetSceneDump(std::function<std::string()> dump) { sceneDump_ = std::move(dump); }

    // Page side (through the exported functions).
    void Frame(double step);  // one engine step
    // The draw list of the frame for a canvas of `width` x `height` pixels.
    void Build(float width, float height);
    const float* List() const;
    void Pointer(int kind, float x, float y, int touches);
    void Key(int key);
    void Scroll(float x, float y);
    void Hidden();
    std::string DumpScene() const { return sceneDump_ ? sceneDump_() : std::string(); }

    static WebBackend* Current();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    WebOptions options_;
    std::function<std::string()> sceneDump_;
};

// Preferences in the browser's local storage, each under its own key (the desktop file's keys),
// read when made and written at once on every change. Entries that are not whole numbers (the
// analytics lines, say) are not preferences and are left alone. A browser that refuses storage
// still keeps the values for the visit.
class BrowserPreferences : public platform::MemoryPreferences {
public:
    BrowserPreferences();
    void SetInt(const std::string& key, int value) override;
};

// The saved run in the browser's local storage under "tavrinel.run", written synchronously.
class BrowserSaveStore : public platform::SaveStore {
public:
    static constexpr const char* Key = "tavrinel.run";
    std::optional<std::string> Read() const override;
    void Write(const std::string& text) override;
    void Remove() override;
    std::string KeepAside() override;
};

// Keeps log lines (the analytics events) in the browser's local storage under `key`, the newest
// `maxLines` only, and never sends them anywhere.
class BrowserStorageSink : public platform::LogSink {
public:
    explicit BrowserStorageSink(std::string key = "analytics.jsonl", int maxLines = 2000)
        : key_(std::move(key)), maxLines_(maxLines) {}
    void Write(const platform::LogEntry& entry) override;

private:
    std::string key_;
    int maxLines_;
};

}  // namespace backend
