#pragma once
// Every end of the session runs the program's ending: SIGTERM, SIGHUP, SIGINT and SIGQUIT run the exit
// window's ending without its question (the items waiting for the book waited for, what is still held kept
// for the next start, a last copy backed up), and so does the display going away, just before the
// toolkit exits the process; the data folder's lock file goes at every end. The program's start
// calls hearsessionend() once, after wire().
namespace gildfern {

void hearsessionend();
// The session's end as a signal runs it. Heard while the items handed over are waited for (a
// switch's wait), it runs once that wait is over, and the switch opens no book.
void sessionended();
void displaywent();
void processexit();

} // namespace gildfern
