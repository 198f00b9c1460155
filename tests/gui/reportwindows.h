#pragma once
// Test helpers the report window tests share: a sample book with income and living codes, its
// entries, a watch on the search window and the window openers. Not a test of its own.
#include "app/colours.h"
#include "app/md.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/gui/flexgrid.h"
#include "platform/gui/printout.h"
#include "platform/money.h"
#include "support/datafolder.h"
#include "support/readback.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QTimer>
#include <memory>
#include <optional>

namespace reportwindows {

using namespace gildfern;

inline QDate d(const char* ymd) {
    return dates::fromymd(QString::fromLatin1(ymd));
}
inline db::connection& book() {
    return md().jangbuconn;
}
inline void item(const char* day, const char* code, std::int64_t in, std::int64_t out) {
    book().exec("INSERT INTO nayegtable (iday, Item, suip, jichul, code) VALUES (?, 'x', ?, ?, ?)", d(day),
                in ? std::optional<money>(money::fromwhole(in)) : std::nullopt,
                out ? std::optional<money>(money::fromwhole(out)) : std::nullopt, QString::fromLatin1(code));
}
// Closes the search window as soon as it shows and records the request it was opened with.
struct searchwatch {
    int opened = 0;
    int mode = 0;
    void arm() {
        QTimer::singleShot(0, [this] {
            if (QWidget* w = QApplication::activeModalWidget();
                w && w->objectName() == QLatin1String("searchfrm")) {
                ++opened;
                mode = md().searchfrmmode;
                static_cast<QDialog*>(w)->reject();
            }
        });
    }
};

// Prints through the window's "Print(&P)" into a PDF in the data folder; returns its text.
template <class W> QString printed(W& w, const testkit::datafolder& data, const char* name) {
    const QString pdf = QDir(data.folder()).filePath(QString::fromLatin1(name));
    printout::setdialoghook([pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    w.printmenu_click();
    return testkit::output(QStringLiteral("pdftotext"),
                           {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// A fresh data folder with every file open, the colours, the money format, the book "Sample" and today.
inline std::unique_ptr<testkit::datafolder> sampledata(const char* today) {
    auto data = std::make_unique<testkit::datafolder>();
    data->openall();
    colours::fillbasecolor();
    md().moneyformat = QStringLiteral("###,###,###,##0");
    md().jangbuname = QStringLiteral("Sample");
    clock::settoday(d(today));
    return data;
}
// The settings row the detail options live in.
inline void ensuresetupval() {
    if (md().setupconn.scalar("SELECT count(*) FROM setupval") == 0)
        md().setupconn.exec("INSERT INTO setupval (s1) VALUES (0)");
}
// The kinds "Income" and "Living" with Salary (0a), Rent (1a) and Food (1b).
inline void samplecodes() {
    book().exec("INSERT INTO codekindtable (codekind, \"Desc\") VALUES ('0', 'Income'), ('1', 'Living')");
    book().exec(
        "INSERT INTO codesub (code, CodeName) VALUES ('0a', 'Salary'), ('1a', 'Rent'), ('1b', 'Food')");
}
// Shows the single window T and runs its activation.
template <class T> T& showwindow() {
    T& w = forms::get<T>();
    w.show();
    w.activateWindow();
    w.activation();
    return w;
}
// What every report window test does after each case, the windows unloaded first.
inline void finish(std::unique_ptr<testkit::datafolder>& data) {
    QCoreApplication::processEvents();
    printout::setdialoghook(nullptr);
    clock::reset();
    data.reset();
}

} // namespace reportwindows
