#pragma once
// The data folder: names of the files and the making of missing ones from the schema.
#include <QString>
#include <QStringList>

namespace gildfern::datafiles {

QString datafolder(const QString& programfolder);   // programfolder + "/data"
QString settingsfile(const QString& programfolder); // data/KVS.mdb
QString masterfile(const QString& programfolder);   // data/Kmaster.mdb
QString templatefile(const QString& programfolder); // data/Ktemp.mdb
// A book's file: data/Ktemp + FileName + ".mdb"; empty when FileName is not "master"
// followed by digits, so no other text can steer the path.
QString bookfile(const QString& programfolder, const QString& filename);
bool validbookname(const QString& filename);

// Makes data/ (mode 0700, also when it exists) and every missing file (settings, master,
// template, default book; mode 0600) from the schema files (a book: book.sql, then the kept
// totals of keptsums.sql as the program holds them), keyed with key. Existing files are
// left alone. Each file is built under a temporary name and renamed when complete. Returns the
// files made; throws on failure.
QStringList make(const QString& schemadir, const QString& programfolder, const QString& key);

} // namespace gildfern::datafiles
