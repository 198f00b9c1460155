#pragma once
// Starts the programs that lie outside: the desktop calculator, the browser for web pages and
// the desktop's program for a file. A hand-over is done only when the desktop's opener took it:
// its answer is read, not its start, and read as it comes, so that the program never waits for
// another. Tests replace the starts with hooks.
#include <QString>
#include <QUrl>
#include <functional>

namespace gildfern::launcher {

// Starts the first calculator found on PATH (gnome-calculator, kcalc, galculator, xcalc),
// detached and without a shell. False when none is found or it cannot be started.
bool calculator();

// The calculator started, or a message that names the programs looked for.
void calculatorortell();

// What the desktop's opener answered about a hand-over.
enum class heard {
    took,    // it ended with exit status 0, or ended in any way after it was told running
    running, // it still runs after openergrace: it runs the program it started in the foreground
    refused, // none was found, it could not be started or it ended otherwise within its grace (no
             // program took it)
};
// Told on the interface thread: running at most once, after openergrace; then took or refused
// once, when the opener ends or could not be started (refused before handover() returns when
// none is found).
using listener = std::function<void(heard)>;

// How long an opener may run before the hand-over counts as taken for now. Nobody waits for it.
constexpr int openergrace = 2000; // ms

// Hands an address or a local file's URL to the desktop's opener, xdg-open found on PATH (no
// shell, the target as its one argument), and returns at once: its answer is told to `told` as
// it comes, the interface thread never waits for it. An opener still running when this run ends
// is left running. Without a GUI application there is no desktop to hand anything to. Never a
// hook.
void handover(const QUrl& url, listener told, int grace = openergrace);

// Opens an address in the desktop's default browser (or a local file's URL in its program): the
// URL hook when set, else handover(). `refused` is called when no program took it, at once or
// later; false when that was known at once.
bool openurl(const QUrl& url, std::function<void()> refused = {});

// Opens a local file with the desktop's program for it (a help page in the browser).
bool openfile(const QString& path, std::function<void()> refused = {});

// Replace the starts (tests); nullptr restores the default.
void setcalculatorhook(std::function<bool()> hook);
void seturlhook(std::function<bool(const QUrl&)> hook);

} // namespace gildfern::launcher
