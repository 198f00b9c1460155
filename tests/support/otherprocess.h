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

// Another process that holds a write open on the file, as a bulk write of another program does
// while it runs: it runs `script`, which begins the transaction ("BEGIN IMMEDIATE; ..." lets reads
// go on, "BEGIN EXCLUSIVE; ..." stops them too), and holds it until commit() or its own end.
class heldwrite {
  public:
    // Returns once the write is held (held() says whether it is).
    heldwrite(const QString& path, const QString& key, const QString& script);
    ~heldwrite(); // commits, when not done yet
    heldwrite(const heldwrite&) = delete;
    heldwrite& operator=(const heldwrite&) = delete;

    bool held() const { return holding; }
    // Lets go: commits and waits for the process; true when it committed.
    bool commit();

  private:
    QProcess writer;
    bool holding = false, done = false, committed = false;
};

} // namespace gildfern::testkit
