#pragma once
// Starts the programs that lie outside: the desktop calculator, the browser for web pages and
// the desktop's program for a file. A hand-over is done only when the desktop's opener took it:
// its answer is read, not its start. Tests replace the starts with hooks.
#include <QString>
#include <QUrl>
#include <functional>

namespace gildfern::launcher {

// Starts the first calculator found on PATH (gnome-calculator, kcalc, galculator, xcalc),
// detached and without a shell. False when none is found or it cannot be started.
bool calculator();

// The calculator started, or a message that names the programs looked for.
void calculatorortell();

// How long the desktop's opener may run before the hand-over counts as taken: some openers run
// the program they start in the foreground and end only when it ends.
constexpr int openerpatience = 3000; // ms

// Hands an address or a local file's URL to the desktop's opener, xdg-open found on PATH (no
// shell, the target as its one argument), and reads its answer: true when it ended with exit
// status 0 or still runs after openerpatience; false when none is found, it cannot be started or
// it ended otherwise (no program takes that kind of file). The wait repaints the windows but takes
// no input. Without a GUI application there is no desktop to hand anything to. Never a hook.
bool handover(const QUrl& url);

// Opens an address in the desktop's default browser (or a local file's URL in its program):
// the URL hook when set, else handover().
bool openurl(const QUrl& url);

// Opens a local file with the desktop's program for it (a help page in the browser).
bool openfile(const QString& path);

// Replace the starts (tests); nullptr restores the default.
void setcalculatorhook(std::function<bool()> hook);
void seturlhook(std::function<bool(const QUrl&)> hook);

} // namespace gildfern::launcher
