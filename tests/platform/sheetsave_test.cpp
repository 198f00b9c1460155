#include "platform/sheetlayout.h"
#include "platform/sheetsave.h"
#include "support/readback.h"
#include "support/scripted.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gildfern;

namespace {

const QString handedover = QStringLiteral("Please save your Excel file first, then press OK!");

// A spreadsheet program that refuses every file, and a save dialog that answers from a list.
struct refusedhandover {
    testkit::recordingopener opener;
    testkit::scriptedresponder boxes;
    std::vector<std::optional<QString>> answers;
    QStringList asked;
    // The asker stored in sheet keeps a pointer to this object, so the object has to stay where it
    // was built until the destructor takes the asker out.
    refusedhandover() {
        opener.answer = false;
        sheet::setsaveasker([this](const QString& name) {
            asked << name;
            std::optional<QString> a;
            // With no answer left the optional stays empty, which is how a test plays a cancelled
            // dialog.
            if (!answers.empty()) {
                a.swap(answers.front());
                answers.erase(answers.begin());
            }
            return a;
        });
    }
    // Without this the next save would call into a destroyed fixture.
    ~refusedhandover() { sheet::setsaveasker({}); }
};

void fill(sheet::workbook& wb) {
    wb.activesheet().settext(1, 1, QStringLiteral("Kept"));
}

} // namespace

TEST(sheetsave, refusedorcancelledsaysnothingwassaved) {
    for (const bool refuse : {true, false}) {
        refusedhandover f;
        f.boxes
            .expect("Do you want to save it as a .xlsx file",
                    refuse ? msgbox::answer::no : msgbox::answer::yes)
            .expect("Nothing was saved.");
        sheet::workbook wb(QStringLiteral("Bank list"));
        fill(wb);
        EXPECT_FALSE(sheet::showlist(wb, handedover));
        // Answering no ends before the dialog, so no name is asked for; answering yes opens it
        // once, and the empty list cancels it.
        EXPECT_EQ(f.asked.size(), refuse ? 0 : 1); // a cancelled dialog
        ASSERT_EQ(f.boxes.count(), 2);
        EXPECT_TRUE(f.boxes.texts()[0].startsWith(
            QStringLiteral("The Excel file could not be opened: no spreadsheet")));
        EXPECT_FALSE(f.boxes.texts()[0].contains(f.opener.opened.front())); // no private path shown
        EXPECT_EQ(f.boxes.lasttext(), QStringLiteral("Nothing was saved."));
    }
}

TEST(sheetsave, savedwherechosenandreadback) {
    QTemporaryDir dir;
    refusedhandover f;
    f.boxes.expect("Do you want to save it as a .xlsx file", msgbox::answer::yes)
        .expect("The Excel file was saved as ");
    f.answers.push_back(dir.filePath("mine")); // the extension is added
    sheet::workbook wb(QStringLiteral("Bank list"));
    fill(wb);
    EXPECT_TRUE(sheet::showlist(wb, handedover));
    EXPECT_EQ(f.asked, QStringList{QStringLiteral("Bank list.xlsx")});
    const QString target = dir.filePath("mine.xlsx");
    EXPECT_EQ(f.boxes.lasttext(), QStringLiteral("The Excel file was saved as %1.").arg(target));
    EXPECT_FALSE(f.boxes.texts().contains(handedover));
    EXPECT_FALSE(QFileInfo::exists(f.opener.opened.front())); // the private copy is gone
    const testkit::xlsxsheet s = testkit::readxlsx(target);
    ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s.cell("A1")["value"].toString(), "Kept");

    // A folder that cannot take the file: said, nothing claimed.
    f.boxes.expect("Do you want to save it as a .xlsx file", msgbox::answer::yes)
        .expect("Nothing was saved.");
    f.answers.push_back(dir.filePath("no/such/folder/x.xlsx"));
    sheet::workbook again(QStringLiteral("Bank list"));
    fill(again);
    EXPECT_FALSE(sheet::showlist(again, handedover));
    // Only the ending is compared, so a reason may stand before the sentence.
    EXPECT_TRUE(f.boxes.lasttext().endsWith(QStringLiteral("Nothing was saved.")))
        << f.boxes.lasttext().toStdString();
}
