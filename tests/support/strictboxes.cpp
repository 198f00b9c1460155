// Makes a message box that no test asked for fail the running test, in every test program that
// links the test support: a responder that reports each box is installed before main() runs, and a
// test's own scripted responder puts it back when it ends.
#include "support/scripted.h"

#include <QByteArray>
#include <QtTest/QTest>
#include <cstdio>
#include <gtest/gtest.h>

namespace gildfern::testkit {

void failtest(const QString& message) {
    const QByteArray text = message.toUtf8();
    if (QTest::currentTestFunction()) {
        QTest::qFail(text.constData(), __FILE__, __LINE__);
        return;
    }
    if (::testing::UnitTest::GetInstance()->current_test_info()) {
        ADD_FAILURE() << text.constData();
        return;
    }
    std::fprintf(stderr, "outside a test: %s\n", text.constData());
}

bool inwindowtest() {
    return QTest::currentTestFunction() != nullptr;
}

QString describe(const msgbox::request& r) {
    QString text = r.text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("[%1] %2").arg(r.title, text);
}

namespace {

// Answers as the program's window-less default does (OK, Yes, an input box's default text) and
// fails the test.
class strict : public msgbox::responder {
  public:
    strict() { msgbox::setresponder(this); }
    msgbox::reply respond(const msgbox::request& r) override {
        failtest(QStringLiteral("message box with no scripted responder: ") + describe(r));
        msgbox::reply a;
        a.button = (r.kind == msgbox::buttons::yesno || r.kind == msgbox::buttons::yesnocancel)
                       ? msgbox::answer::yes
                       : msgbox::answer::ok;
        a.input = r.defaulttext;
        return a;
    }
};

strict installed;

} // namespace

} // namespace gildfern::testkit
