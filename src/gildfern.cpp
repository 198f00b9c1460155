// The program: start-up sequence on the data folder beside the binary.
#include "app/md.h"

#include <QApplication>
#include <QLabel>

using namespace gildfern;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gildfern"));
    md().programfolder = QCoreApplication::applicationDirPath();
    md().openmasterdb();
    md().opensetupdb();
    QLabel placeholder(QStringLiteral("Gildfern: data files opened from ") + md().programfolder +
                       QStringLiteral("/data"));
    placeholder.setWindowTitle(QStringLiteral("Gildfern"));
    placeholder.show();
    return app.exec();
}
