#include "shell/gui/wiring.h"

#include "app/links.h"
#include "app/md.h"
#include "platform/clock.h"
#include "platform/guarded.h"
#include "platform/gui/form.h"
#include "platform/tell.h"
#include "recurring/duerule.h"
#include "recurring/gui/autofrmsave.h"
#include "search/gui/searchfrm.h"
#include "shell/gui/main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace gildfern {

namespace {

main* mainwindow() {
    return forms::loaded<main>() ? &forms::get<main>() : nullptr;
}

template <class F> void withmain(F f) {
    if (main* m = mainwindow()) f(*m);
}

class windowlinks final : public links {
  public:
    void jangbuviewcombo() override {
        withmain([](main& m) { m.jangbuviewcombo(); });
    }
    void jangbuviewcombo2() override {
        withmain([](main& m) { m.jangbuviewcombo2(); });
    }
    // Reads of the book for a window below, after a change of its own: a book locked meanwhile
    // is told and ends nothing.
    void sbarchang() override {
        withmain([](main& m) {
            guardedalone([&] { m.sbarchang(); }, QStringLiteral("The totals of the day could not be read."));
        });
    }
    void alldisplaycode() override {
        withmain([](main& m) {
            guardedalone([&] { m.alldisplaycode(); },
                         QStringLiteral("The list codes of the account book could not be read."));
        });
    }
    std::int64_t editfrmnum() override {
        const main* m = mainwindow();
        return m ? m->editfrmnum : 0;
    }
    QLineEdit* codebox(std::function<void()>& changed) override {
        main* m = mainwindow();
        if (!m) return nullptr;
        changed = [m] { m->Text4_change(); };
        return m->Text4;
    }
    void switchbook(int position) override {
        main* m = mainwindow();
        if (!m || position < 0 || position == m->combojangbu->currentIndex()) return;
        m->combojangbu->setCurrentIndex(position);
        m->combojangbu_click();
    }
    void setcode(const QString& code) override {
        withmain([&](main& m) { m.Text4->setText(code); });
    }
    std::optional<maintexts> readtexts() override {
        const main* m = mainwindow();
        if (!m) return std::nullopt;
        return maintexts{m->Text1->text(), m->Text2->text(), m->Text3->text()};
    }
    std::optional<bool> sortrecent() override {
        const main* m = mainwindow();
        if (!m) return std::nullopt;
        return m->Check1->isChecked();
    }
    void showmain() override {
        withmain([](main& m) { forms::showmodeless(m); });
    }

    void opensearch(form* opener) override { forms::showmodal(forms::get<searchfrm>(), opener); }

    // A failure inside the check is shown in a message and counts as nothing due, so the program
    // goes on with the book open.
    bool isautodue() override {
        try {
            return recurring::isautodue(md().jangbuconn, clock::today());
        } catch (const std::exception& e) {
            tell(QStringLiteral("The pre-registered items could not be checked."), e);
            return false;
        }
    }
    void showautofrmsave() override { autofrmsave::showdue(); }

    // The main window owns the items handed over with F5; without it none can be held.
    bool leavebook() override {
        main* m = mainwindow();
        return !m || m->leavebook();
    }
};

} // namespace

void wire() {
    static windowlinks l;
    setlinks(&l);
}

} // namespace gildfern
