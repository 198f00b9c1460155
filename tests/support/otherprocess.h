#pragma once
// A write to a data file by another process, as the user's own script, a sync or a restore makes
// one while the program runs: another program (other_writer) opens the file, runs the statements
// in one transaction and ends.
#include <QProcess>
#include <QString>

namespace gildfern::testkit {

// True when the other program committed the statements (a script without values).
bool writeinotherprocess(const QString& path, const QString& key, const QString& script);

// Another process that keeps writing the file, as a sync does: it opens it and commits `script`
// (its "%1" replaced by the commit's number, from 1) at once and then every `everyms`
// milliseconds until stopped.
class steadywriter {
  public:
    steadywriter(const QString& path, const QString& key, const QString& script, int everyms);
    ~steadywriter();
    steadywriter(const steadywriter&) = delete;
    steadywriter& operator=(const steadywriter&) = delete;

    // Stops the writer after the commit it may be making and waits for it: the number of its
    // commits, or -1 when it could not start or a commit failed.
    int stop();

  private:
    QProcess writer;
    int result = -1;
    bool stopped = false;
};

// Another process that holds a write transaction on the file, as a program in the middle of a long
// write does: it opens the file, begins, runs `script` and keeps the transaction, and with it the
// file's write lock (others read on; every other write meets the lock), until release(), which
// commits it.
class heldwrite {
  public:
    heldwrite(const QString& path, const QString& key, const QString& script);
    ~heldwrite();
    heldwrite(const heldwrite&) = delete;
    heldwrite& operator=(const heldwrite&) = delete;

    bool held() const { return holding; } // the transaction holds the lock now
    bool release();                       // true when it committed

  private:
    QProcess writer;
    bool holding = false;
    bool released = false;
    bool result = false;
};

} // namespace gildfern::testkit
