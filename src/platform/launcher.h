#pragma once
// Starts the programs that lie outside: the desktop calculator, the browser for web pages and
// the desktop's program for a file. Tests replace the starts with hooks.
#include <QString>
#include <QUrl>
#include <functional>

namespace gildfern::launcher {

// Starts the first calculator found on PATH (gnome-calculator, kcalc, galculator, xcalc),
// detached and without a shell. False when none is found or it cannot be started.
bool calculator();

// The calculator started, or a message that names the programs looked for.
void calculatorortell();

// Opens an address in the desktop's default browser (or a local file's URL in its program).
bool openurl(const QUrl& url);

// Opens a local file with the desktop's program for it (a help page in the browser).
bool openfile(const QString& path);

// Replace the starts (tests); nullptr restores the default.
void setcalculatorhook(std::function<bool()> hook);
void seturlhook(std::function<bool(const QUrl&)> hook);

} // namespace gildfern::launcher
