#pragma once
// The one way the program starts another: from an argument vector, never through a shell,
// looked up on PATH when its name has no '/', in the current directory, without waiting
// for it. A start that fails is told at once, with the system's error number; how the program
// ended is reported later on the event loop, so that one that starts and then fails (the
// desktop's opener without a browser ends with status 3) is seen. A program still running
// when its watcher goes is left running (an opener may wait for the browser it started).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/reason.h"

class QObject;

// How a started program ended.
struct ProgramEnd {
    bool signalled = false; // killed by a signal (status is the signal's number)
    int status = 0;
};

using ProgramEnded = std::function<void(const ProgramEnd &)>;

// Starts program with args. True when it was started: ended (when given) is then called
// once it has ended, on owner's thread, unless owner has gone first; the child is reaped on
// the event loop while owner lives. False with the system's reason (its error number in
// systemError: ENOENT for a name that is not on PATH or an empty one).
bool StartChildProgram(QObject &owner, const std::string &program, const std::vector<std::string> &args,
                       ProgramEnded ended, std::optional<Reason> &reason);
