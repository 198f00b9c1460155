/*
 * Points the program's global state at a temporary folder, loads default settings and creates the
 * data files there under the default key. openall() keeps its order because each step needs the
 * one before: the book row goes into the master file just opened.
 */
#include "support/datafolder.h"

#include "app/config.h"
#include "app/datafiles.h"

#include <stdexcept>

namespace gildfern::testkit {

datafolder::datafolder() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    folder_ = dir_.path();
    md().programfolder = folder_;
    config::use(config::settings{}); // as a start without gildfern.ini
    md().reset();
    setendprogramhook([](int code) { throw programended{code}; });
    datafiles::make(QStringLiteral(GILDFERN_SCHEMA_DIR), folder_, key());
}

datafolder::~datafolder() {
    // The state is reset while the folder still exists: dir_ deletes it after this body.
    md().reset();
    setendprogramhook(nullptr);
}

QString datafolder::key() const {
    return config::defaultdatabasepassword();
}

void datafolder::openmaster() {
    md().openmasterdb();
    md().opensetupdb();
}

void datafolder::adddefaultbook() {
    if (md().masterconn.scalar(QStringLiteral("SELECT count(*) FROM jangtable")) == 0)
        md().masterconn.exec(
            QStringLiteral("INSERT INTO jangtable (jangname, FileName, bigo) VALUES (?, ?, ?)"),
            QStringLiteral("Sample"), QStringLiteral("master"), 1);
}

void datafolder::openall() {
    openmaster();
    adddefaultbook();
    md().openfirstjangbu();
}

} // namespace gildfern::testkit
