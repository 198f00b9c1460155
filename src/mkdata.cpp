// Build step: makes the program's data folder from the schema where files are missing.
#include "app/config.h"
#include "app/datafiles.h"
#include "platform/processsettings.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

// Reads the settings of the program folder first, since the database password in them is handed on
// to datafiles::make, then prints each file made. It exits with 2 on a wrong argument count, 1
// when the settings give no values or an exception is thrown, and 0 otherwise, even when nothing
// had to be made.
int main(int argc, char** argv) {
    gildfern::processsettings();
    if (argc != 3) {
        std::fprintf(stderr, "usage: gildfern_mkdata <schema folder> <program folder>\n");
        return 2;
    }
    const QString schema = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const gildfern::config::checked ini = gildfern::config::readatstart(folder);
    // This return has to come before the try block, which dereferences values.
    if (!ini.values) {
        std::fprintf(stderr, "gildfern_mkdata: %s\n", qPrintable(ini.fault));
        return 1;
    }
    try {
        const QStringList made = gildfern::datafiles::make(schema, folder, ini.values->databasepassword);
        for (const QString& f : made)
            std::printf("made %s\n", qPrintable(f));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gildfern_mkdata: %s\n", e.what());
        return 1;
    }
    return 0;
}
