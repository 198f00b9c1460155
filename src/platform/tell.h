#pragma once
// Tells the user that a step failed, in the same words and layout in every window: the
// window's own sentence, an empty line, then the short reason. Details that mean nothing to the
// user (the statement that failed) go to standard error only.
#include <QString>
#include <exception>

namespace gildfern {

// The short reason of a failure: for a database error what happened and what to do in the
// user's words (never the engine's), for any other exception its text.
QString shortreason(const std::exception& e);

// Shows words and the short reason in an OK box and writes the full text to standard error.
void tell(const QString& words, const std::exception& e);

// The same for the exception being handled; only inside a catch block. Any kind of exception.
void tellcurrent(const QString& words);

// One action of the user: while one lives (nested ones join it), a failure whose short reason was
// told already is not shown again, only written to standard error. A step that reads a file
// another program holds locked, and the refills after it, then tell the user once.
class tellonce {
  public:
    tellonce();
    ~tellonce();
    tellonce(const tellonce&) = delete;
    tellonce& operator=(const tellonce&) = delete;
};

} // namespace gildfern
