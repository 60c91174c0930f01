/*
 * Holds the parts of target selection that do not depend on the unit type, its log lines and its
 * random draw, so the template header needs neither the log nor the run state.
 */
#include "game/ListEx.h"

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/Random.h"
#include "model/RunState.h"

using platform::Debug;

void ListEx::LogRequest(int lineCount, Skill::Target target, int count) {
    Debug::Log("line.count: {} target: {} count: {}", lineCount, ToString(target), count);
}

void ListEx::LogFailure(const char* failure) { Debug::LogError(failure); }

void ListEx::LogNext(int reference) { Debug::Log("next: currentIndex {}", reference); }

void ListEx::LogNextMiss() { Debug::Log("FIX EXCEPTION!!"); }

void ListEx::LogPreviousEmpty() { Debug::Log("line.Count = 0"); }

void ListEx::LogPreviousHit(int reference, int position, int lineCount) {
    Debug::Log("currentIndex: {}", reference);
    Debug::Log("currentIndex + i + 1 = {}", position);
    Debug::Log("line.Count: {}", lineCount);
}

void ListEx::LogPreviousMiss(int reference) {
    Debug::Log("currentIndex: {}", reference);
    Debug::Log("WRONG INDEX");
}

// Each call advances the run's shared random sequence; a Random selection draws once per unit in
// the line, even to pick one.
float ListEx::Draw() { return Storage::Run().random.Value(); }
