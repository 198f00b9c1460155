#pragma once
// Bank transactions (banktable): the register of one account with its running balance, the
// checks and writes of a new, edited or transferred transaction, and the ledger copy that can go
// with a new one into the account book open in the main window. A write that touches both the
// settings-and-assets file and the book file is one transaction over both files.
#include "platform/db.h"
#include "platform/money.h"
#include "platform/moneysum.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace gildfern::assets {

// Header format string of the register grid.
extern const QString registerformat;

// The stored amounts of one register row.
struct registeramounts {
    std::optional<money> in, out;
};

// The running balance of the bank and asset registers, over the stored amounts of rows listed
// newest or oldest first: it runs from the oldest row on, a row adding its deposit when it has
// one and else taking off its payment (a row with neither leaves it as it is). Writes each row's
// Balance cell (column 5), appends the "Total amount" row (all deposits, all payments and their
// difference) when there is a row, and returns the final balance.
moneysum fillbalances(std::vector<QStringList>& cells, const std::vector<registeramounts>& amounts,
                      bool newestfirst, const QString& pattern);

// The register of one account as the grid shows it.
struct registerview {
    QString accountname;            // tongname, empty when the account is gone
    std::vector<QStringList> cells; // rows 1..n, then the "Total amount" row when n > 0
    std::vector<std::int64_t> keys; // key of row r at r - 1 (rows 1..n)
    moneysum balance;               // the final running balance
    QString caption() const { return accountname + QStringLiteral(" Account transaction  "); }
};

// Reads the account's rows, newest first or oldest first (on one date by key in the same
// direction), with the running balance from the oldest row on and the total row.
registerview readregister(db::connection& setup, std::int64_t bank, bool newestfirst, const QString& pattern);

// A bank transaction as entered.
struct banktx {
    std::int64_t banknum = 0;
    QDate day;
    QString item;
    std::optional<money> in, out;
    QString memo; // empty = Null
};

// A refused entry: the message and the box to focus.
enum class box { none, payee, deposit, payment, amount, charge, code, book };
struct refusal {
    QString message;
    box focus = box::none;
    explicit operator bool() const { return !message.isEmpty(); }
};

// The register's checks of its payee, deposit and payment texts; on success tx gets the item and
// the amounts. A text that is no number (a lone sign) is refused with "Please use numbers only!".
refusal checkentry(const QString& payee, const QString& deposit, const QString& payment, banktx& tx);
// The editor's checks: the same, with the focus on the payment box for the amount messages.
refusal checkedit(const QString& payee, const QString& deposit, const QString& payment, banktx& tx);

// The ledger copy: a ledger item of the open book written with the asset transaction.
struct ledgercopy {
    QDate iday;
    QString item;
    money amount; // into suip for an income code ("0" first), else into jichul
    QString code; // the code as the book stores it
};

// The outcome of the ledger copy's code checks: a refusal, or the code in the spelling the book
// keeps.
struct codecheck {
    refusal no;
    QString stored;
};
// The code checks of the ledger copy against the book open in the main window: a book is open
// ("No account book is open.", focus on the book list), then exactly two characters, not blank, a
// named sub list of the book.
codecheck checkledgercode(db::connection& book, const QString& code);

// Where the ledger copy goes: the open book's file and the database key.
struct bookfile {
    QString path;
    QString key;
};

// Adds the bank rows, and the ledger item when given, in one transaction over both files; the
// book file is attached to the settings connection for the write. Writes nothing and returns false
// when a row's account does not exist. Throws db::error on a failure, leaving neither file changed.
bool writebank(db::connection& setup, const std::vector<banktx>& rows, const std::optional<ledgercopy>& copy,
               const bookfile& book);

// Deletes one transaction.
void deletebanktx(db::connection& setup, std::int64_t idx);

// One stored transaction, for the editor.
std::optional<banktx> loadbanktx(db::connection& setup, std::int64_t idx);
// Rewrites date, payee, amounts and memo; the account stays. False when the row is gone.
bool updatebanktx(db::connection& setup, std::int64_t idx, const banktx& tx);

// The transfer's checks and rows: the paying account pays amount + charge, the receiving one gets
// the amount. from / to are the chosen account keys (nothing when no account is chosen).
struct transferentry {
    QDate day;
    QString payee, amount, charge, memo;
    std::optional<std::int64_t> from, to;
};
struct transferrows {
    std::vector<banktx> rows; // the From row, then the To row
    money total;              // amount + charge
};
refusal checktransfer(const transferentry& e, transferrows& out);

// Whether the balances of the accounts the rows go to stay in range once they are written (in
// place of the stored row `replacing`, if given): "The total is too large!" when a balance would
// pass the largest amount and move further from zero than it stands.
refusal checkbalances(db::connection& setup, const std::vector<banktx>& rows,
                      std::optional<std::int64_t> replacing = std::nullopt);

// The "Save to account book" option of the bank register (setupval.s1; which = 1) and of the
// stock, insurance and real-estate registers (s2..s4): 1 ticked. A missing row reads as 0.
int readsavebox(db::connection& setup, int which);
// Stores the option, adding the options row when there is none.
void storesavebox(db::connection& setup, int which, int value);

} // namespace gildfern::assets
