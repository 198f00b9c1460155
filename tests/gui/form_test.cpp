#include "platform/gui/form.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace gildfern;

namespace {

// A window whose activation unloads it and then runs a nested event loop, as the password
// window's activation unloads the splash window and the main window's shows a modal due list.
class closesitself : public QWidget, public form {
  public:
    void activation() override {
        forms::unload<closesitself>();
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec(); // the deferred delete of the unloaded window runs here
    }
};

} // namespace

class formtest : public QObject {
    Q_OBJECT
  private slots:
    // Under the sanitizer build a window fitted after its deletion fails here.
    void awindowdeletedduringitsactivationisnotfitted() {
        QPointer<QWidget> w(&forms::get<closesitself>());
        forms::showmodeless(*w);
        QVERIFY(w.isNull());
        QVERIFY(!forms::loaded<closesitself>());
    }
};

QTEST_MAIN(formtest)
#include "form_test.moc"
