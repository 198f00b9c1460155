#include "platform/sheetsave.h"

#include "platform/msgbox.h"

#include <QFile>
#include <QSaveFile>
#include <memory>

namespace gildfern::sheet {

namespace {

saveasker& askerslot() {
    static saveasker a;
    return a;
}

const QString nothingsaved = QStringLiteral("Nothing was saved.");

// The suggested name: the workbook's title without the characters a file name cannot hold.
QString suggestedname(const QString& title) {
    QString name = title.trimmed();
    for (QChar& ch : name)
        if (ch == u'/' || ch == u'\\' || ch.category() == QChar::Other_Control) ch = u'-';
    return (name.isEmpty() ? QStringLiteral("sheet") : name) + QStringLiteral(".xlsx");
}

} // namespace

void setsaveasker(saveasker ask) {
    askerslot() = std::move(ask);
}

bool savecopy(const QString& written, const QString& target, QString* error) {
    QFile in(written);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = in.errorString();
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit()) {
        if (error) *error = out.errorString();
        return false;
    }
    return true;
}

QString cutnotice(const workbook& wb) {
    const QStringList cells = wb.cutcells();
    if (cells.isEmpty()) return QString();
    constexpr qsizetype named = 20; // a longer list says how many more
    QString list = cells.mid(0, named).join(QStringLiteral(", "));
    if (cells.size() > named) list += QStringLiteral(" and %1 more").arg(cells.size() - named);
    static_assert(celltextmax == 32767, "the message names the limit");
    return QStringLiteral("A cell holds at most 32,767 characters. The text of these cells was longer and "
                          "was cut, ending with \"%1\": %2.")
        .arg(cutmark.trimmed(), list);
}

namespace {

// The way out when no program took the written workbook at path: offered for saving where the
// user chooses. Told whenever the refusal comes within the opener's grace.
delivery offersave(const QString& path, const QString& title) {
    // The private copy's path means nothing to the user and is not shown.
    const QString refused =
        QStringLiteral("The Excel file could not be opened: no spreadsheet program took it.");
    const auto& ask = askerslot();
    if (!ask) {
        msgbox::ok(refused + QStringLiteral("\n\n") + nothingsaved);
        return delivery::failed;
    }
    if (msgbox::yesno(refused +
                      QStringLiteral("\n\nDo you want to save it as a .xlsx file where you choose?")) !=
        msgbox::answer::yes) {
        msgbox::ok(nothingsaved);
        return delivery::failed;
    }
    const std::optional<QString> chosen = ask(suggestedname(title));
    if (!chosen || chosen->isEmpty()) {
        msgbox::ok(nothingsaved);
        return delivery::failed;
    }
    QString target = *chosen;
    if (!target.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) target += QStringLiteral(".xlsx");
    QString error;
    if (!savecopy(path, target, &error)) {
        msgbox::ok(QStringLiteral("The Excel file could not be saved as %1: %2\n\n").arg(target, error) +
                   nothingsaved);
        return delivery::failed;
    }
    QFile::remove(path); // kept only for a program that would open it
    msgbox::ok(QStringLiteral("The Excel file was saved as %1.").arg(target));
    return delivery::saved;
}

} // namespace

delivery deliver(workbook& wb, const QString& takenmessage) {
    QString error;
    const QString path = write(wb, &error);
    if (path.isEmpty()) {
        if (error.isEmpty()) error = wb.failure();
        msgbox::ok(QStringLiteral("The Excel file could not be opened: ") + error);
        return delivery::failed;
    }
    // Said once the workbook is written, before it is handed over; the export goes on.
    if (const QString notice = cutnotice(wb); !notice.isEmpty()) msgbox::ok(notice);

    // The opener's answer is heard as it comes; what is known when open() returns is returned.
    struct hearing {
        bool returned = false;
        bool told = false; // the taken message or the save offer was given
        delivery now = delivery::handedover;
    };
    auto state = std::make_shared<hearing>();
    open(path, [state, path, title = wb.title(), takenmessage](launcher::heard h) {
        if (h == launcher::heard::refused) {
            state->told = true;
            const delivery d = offersave(path, title);
            if (!state->returned) state->now = d;
            return;
        }
        if (state->told) return; // an opener that ends well after its grace: said already
        state->told = true;
        if (!takenmessage.isEmpty()) msgbox::ok(takenmessage);
    });
    state->returned = true;
    return state->now;
}

} // namespace gildfern::sheet
