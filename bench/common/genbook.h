#pragma once
// Generated data for benchmarks: a data folder whose default book holds a long ledger,
// named sub lists, pre-registered rules and budgets.
#include <QString>
#include <QTemporaryDir>

namespace gildfern::bench {

struct bookshape {
    int items = 100000;
    int years = 30;
    int firstyear = 1996;
    int subs = 200;
    int rules = 200;
    bool budgets = true;
};

class generatedbook {
  public:
    explicit generatedbook(const bookshape& shape = {});
    const QString& folder() const { return folder_; } // the program folder
    QString bookfile() const;                         // data/Ktempmaster.mdb
    QString key() const;
    const bookshape& shape() const { return shape_; }
    // A byte copy of the book listed after the others in the book list as "Copy" (master2, then
    // master3 and on for each further copy): a book to switch to. False when the copy could not be
    // made. ownsalt: the copy is written anew (sqlcipher_export) with a salt of its own, as a book
    // made from another template file has, so that its key is not the book's.
    bool addcopy(bool ownsalt = false) const;

  private:
    QTemporaryDir dir_;
    QString folder_;
    bookshape shape_;
};

// The sub codes of a generated book, in order.
QString subcode(int i);

} // namespace gildfern::bench
