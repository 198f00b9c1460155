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

} // namespace gildfern::testkit
