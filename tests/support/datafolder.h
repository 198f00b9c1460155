#pragma once
// A fresh keyed data folder made from schema/ in a temporary directory, with the state
// record pointed at it and the end of the program turned into a catchable exception.
#include "app/md.h"

#include <QString>
#include <QTemporaryDir>

namespace gildfern::testkit {

class datafolder {
  public:
    // Makes the folder; the state record is reset and its program folder set here.
    datafolder();
    ~datafolder();

    const QString& folder() const { return folder_; }
    QString data() const { return folder_ + QStringLiteral("/data"); }
    QString key() const;

    // Opens master and settings files on the state record's connections.
    void openmaster();
    // Adds the default book row ("Sample", "master") when jangtable is empty.
    void adddefaultbook();
    // openmaster + adddefaultbook + openfirstjangbu.
    void openall();

  private:
    QTemporaryDir dir_;
    QString folder_;
};

} // namespace gildfern::testkit
