#pragma once
// The machinery of the kill tests: copies of a data folder, the child program started on one,
// and its kill at a chosen moment after it said "go".
#include <QString>
#include <chrono>
#include <optional>
#include <string>

namespace gildfern::killkit {

// Replaces folder/data with a copy of the files of from/data.
void copydata(const QString& from, const QString& folder);

struct childrun {
    bool wentoff = false; // the child said "go"
    bool done = false;    // the child said "done" (the operation returned)
    bool killed = false;  // SIGKILL ended it
    int exitcode = -1;    // when it ended by itself
    std::string output;
    std::chrono::microseconds optime{0}; // from "go" to "done", when both were seen
};

// Runs the child operation op on folder; with killafter set, kills it that long after "go".
childrun runchild(const char* op, const QString& folder,
                  std::optional<std::chrono::microseconds> killafter = std::nullopt);

} // namespace gildfern::killkit
