#pragma once
// The account books: rows of jangtable in the master file, one data file each (mode 0600). The
// files are made and removed together with their rows so that a failure leaves no row without
// its file and no file without its row. A run cut off in between (killed, power gone) leaves the
// file under a name of its own (".part" while made, ".deleted" while deleted); the sweep at
// start-up and before every add, copy or delete finishes or undoes that step by the row. A book
// file that merely lacks a row is never removed. Everything here works on md(): its program
// folder, its master connection and, for a copy, its book connection.
#include "platform/db.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace gildfern::books {

struct bookentry {
    QString name, file;
    std::int64_t num = 0;
};

// Every account book in display order, the one order of every list of books.
std::vector<bookentry> readbooks(db::connection& master);

constexpr int maxbookname = 25;
enum class nameresult { cancelled, toolong, ok };
// The rule for a typed book name: nothing (Cancel) or empty ends quietly, more than 25
// characters is refused; the name is taken as typed.
nameresult checkname(const std::optional<QString>& answer);
QString toolongmessage();

// The default book's file name; that book is never deleted.
bool isdefaultbook(const QString& filename);

struct makeoutcome {
    bool made = false;
    std::int64_t num = 0; // the new book's num when made
    QString message;      // why nothing was made
};

// Finishes or undoes every make or delete that was cut off, by its row (see above). Throws
// db::error when the rows cannot be read.
void sweepleftovers(db::connection& master);

// Add: a new row and a new file copied from the template. The row takes the next key whose file
// name is free.
makeoutcome addbook(const QString& name);
// Copy: a new row and a copy of the file named sourcefile, made while the open book stays open.
makeoutcome copybook(const QString& sourcefile, const QString& name);

enum class deleteresult { refused, deleted, filefailed };
// Deletes the book at display position `position` with the given num and file name: its
// row and its file, or neither (filefailed when the file cannot be set aside; a failing row
// delete throws with the file back in place). Once deleted, what the run holds of the book is
// closed, nothing of it kept (md().forgetbook).
// Position 0 and the default book are refused.
deleteresult deletebook(int position, std::int64_t num, const QString& filename);
QString deletefailedmessage();

void renamebook(db::connection& master, std::int64_t num, const QString& name);

// Empties the six tables of a book in one transaction.
void initializebook(db::connection& book);

// Swaps the display order values of two books in one transaction.
void swaporder(db::connection& master, std::int64_t num1, std::int64_t num2);

} // namespace gildfern::books
