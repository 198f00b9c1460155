#pragma once
// The account books: rows of jangtable in the master file, one data file each. The files
// are made and removed together with their rows so that a failure leaves no row without its
// file and no file without its row; a run cut off in between (killed, power gone) can leave
// only a file without a row, which the next add, copy or delete removes. Everything here works
// on md(): its program folder, its master connection and, for a copy, its book connection.
#include "platform/db.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace gildfern::books {

// The books in display order are read with ledger::readbooks, the one order of every list of
// books.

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
    std::int64_t num = 0;      // the new book's num when made
    QString message;           // why nothing was made
    bool reopenfailed = false; // copy: the open book could not be opened again
};

// Add: a new row and a new file copied from the template.
makeoutcome addbook(const QString& name);
// Copy: a new row and a copy of the file named sourcefile. The book connection is closed
// for the copy and opened again on the book at jangbuindex.
makeoutcome copybook(const QString& sourcefile, const QString& name);
QString reopenmessage();

enum class deleteresult { refused, deleted, filefailed };
// Deletes the book at display position `position` with the given num and file name: its
// row and its file, or neither (a file that cannot be removed gets its row back).
// Position 0 and the default book are refused.
deleteresult deletebook(int position, std::int64_t num, const QString& filename);
QString deletefailedmessage();

void renamebook(db::connection& master, std::int64_t num, const QString& name);

// Empties the six tables of a book in one transaction.
void initializebook(db::connection& book);

// Swaps the display order values of two books in one transaction.
void swaporder(db::connection& master, std::int64_t num1, std::int64_t num2);

} // namespace gildfern::books
