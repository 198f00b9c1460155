/*
 * Builds the fixed-size splash and takes the first steps of the run: the constructor tests the
 * screen width, then activation shows the splash and hands over to the password window. The width
 * comes through one function, which prefers a hook shared by the whole process to the real screen.
 * A hook must be set before the window is constructed, since the test runs once, there.
 */
#include "shell/gui/logo.h"

#include "app/gui/paint.h"
#include "app/md.h"
#include "platform/msgbox.h"
#include "shell/gui/frmLogin.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

namespace gildfern {

namespace {
std::function<int()> widthhook;
} // namespace

void logo::setscreenwidthhook(std::function<int()> hook) {
    widthhook = std::move(hook);
}

int logo::screenwidth() {
    if (widthhook) return widthhook();
    QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen the width is 0, which the constructor's test takes as too narrow.
    return s ? s->geometry().width() : 0;
}

logo::logo() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("logo"));
    paint::back(this, 0xFFFFFF);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setTextFormat(Qt::RichText);
    Image1->setText(QStringLiteral("<span style=\"color:#2e7d32; font-size:18pt; font-weight:bold\">&#10086; "
                                   "Gildfern</span>"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Image1);
    // At 15 twips to the pixel, 9165 / 15 = 611 and 495 / 15 = 33.
    setFixedSize(611, 33); // 9165 x 495 twips
    paint::centre(this);

    if (screenwidth() > 800) return;
    msgbox::ok(msgbox::lines(
        {QStringLiteral("You need 1024 x 768 resolution or higher!"),
         QStringLiteral("To set your monitor resolution, go to your desktop and right click on it."),
         QStringLiteral("Select Properties then the Settings Tab at the top."),
         QStringLiteral("In the Screen Area section slide the slider to until you get to 1024 X 768.")}));
    endprogram();
}

void logo::activation() {
    show();
    // The login is fetched only after this wait, so the splash is already up while its load runs.
    appstate::waitms(500);
    // The password window's load and first activation run here; that activation closes this
    // window, so nothing below may touch it.
    frmLogin& login = forms::get<frmLogin>();
    if (programending()) return; // its load could not open a file the program needs
    forms::showmodeless(login);
    appstate::waitms(100);
}

} // namespace gildfern
