#include "platform/textcut.h"

#include <gtest/gtest.h>
#include <map>

using namespace gildfern;

namespace {

// Widths in columns as on paper in a fixed-pitch type: a Hangul syllable two.
double columns(const QString& t) {
    return textcut::columns(t);
}

std::vector<QString> qs(std::initializer_list<const char*> texts) {
    std::vector<QString> out;
    for (const char* t : texts)
        out.push_back(QString::fromUtf8(t));
    return out;
}

const std::vector<QString> homepages =
    qs({"https://www.gildfern.org", "https://www.example.com/family", "https://www.kimfamily.net",
        "http://parkjiyoung.kr", "https://www.example.com/school"});
const std::vector<QString> emails =
    qs({"household.accounts@gmail.com", "household.accounts@naver.com", "jiyoung.kim@example.com",
        "jiyoung.kim@example.org", "minsoo@daum.net"});
const std::vector<QString> names =
    qs({"Household goods - kitchen", "Household goods - bathroom", "Property tax and municipal charges 2025",
        "Property tax and municipal charges 2026", "Salary", "Insurance premiums for the car",
        "Insurance premiums for the house"});

} // namespace

namespace {

const std::vector<QString> hangul =
    qs({"국민건강보험공단 납부금", "생활용품 주방용품", "생활용품 욕실용품", "재산세 및 지방세 2025",
        "재산세 및 지방세 2026", "KB국민은행 정기적금", "KB국민은행 자유적금", "Salary", "월급"});

} // namespace

// The columns a text takes and how many of its characters its first twelve columns hold.
TEST(textcut, columnsbycase) {
    const struct {
        const char* text;
        int columns, firsttwelve;
    } cases[] = {
        {"Household goods - kitchen", 25, 12},
        {"국민건강보험공단", 16, 6},
        {"KB국민은행 정기적금", 19, 7},
        {"ＡＢＣ", 6, 3},
        {"e\u0301te\u0301", 3, 5},
        {"\U0001F600 smile", 8, 8},
        {"", 0, 0},
    };
    for (const auto& k : cases) {
        const QString t = QString::fromUtf8(k.text);
        EXPECT_EQ(textcut::columns(t), k.columns) << k.text;
        EXPECT_EQ(textcut::charsin(t, 12), k.firsttwelve) << k.text;
    }
    // A pair of surrogates is one character: never split.
    EXPECT_EQ(textcut::charsin(QString::fromUtf8("\U0001F600"), 1), 0);
}

// A column's texts cut to a room: what each shows.
TEST(textcut, cutsbycase) {
    const struct {
        const char* what;
        std::vector<QString> texts;
        double room;
        std::vector<QString> shown;
    } cases[] = {
        {"homepages show what follows their shared start", homepages, 15,
         qs({"…gildfern.org", "…example.com/f…", "…kimfamily.net", "http://parkjiy…", "…example.com/s…"})},
        {"with room, homepages show their start too", homepages, 26,
         qs({"https://www.gildfern.org", "…example.com/family", "https://www.kimfamily.net",
             "http://parkjiyoung.kr", "…example.com/school"})},
        {"wide, every homepage whole", homepages, 40, homepages},
        {"e-mails sharing their first twelve characters", emails, 14,
         qs({"…gmail.com", "…naver.com", "…example.com", "…example.org", "minsoo@daum.n…"})},
        {"names keep their characters up to where they differ, or the word where they do", names, 14,
         qs({"Household goods - k…", "Household goods - b…", "Property tax…2025", "Property tax…2026",
             "Salary", "Insurance pr…car", "Insurance pr…house"})},
        {"a name with room shows as much as fits", names, 24,
         qs({"Household goods - kitch…", "Household goods - bathr…", "Property tax…2025", "Property tax…2026",
             "Salary", "Insurance pr…car", "Insurance pr…house"})},
        {"a name with room for where it differs shows up to there", names, 30,
         qs({"Household goods - kitchen", "Household goods - bathroom", "Property tax…2025",
             "Property tax…2026", "Salary", "Insurance premiums for the car",
             "Insurance premiums for the ho…"})},
        {"texts that differ far on, the words where they differ the same",
         qs({"Rent for the flat in Harbour Road 2025", "Rent for the flat in Harbour Road 2026",
             "Rent for the garage in Harbour Road 2025", "Rent for the garage in Harbour Road 2026"}),
         14,
         qs({"Rent for the flat in Harbour Road 2025", "Rent for the flat in Harbour Road 2026",
             "Rent for the garage in Harbour Road 2025", "Rent for the garage in Harbour Road 2026"})},
        {"addresses that differ far on",
         qs({"https://www.household.example.org/members/1/index.html",
             "https://www.household.example.org/members/2/index.html"}),
         20, qs({"…household.ex…1/index.html", "…household.ex…2/index.html"})},
        {"texts that differ early keep their first twelve characters",
         qs({"Groceries at the market", "Water and electricity bill"}), 10,
         qs({"Groceries at…", "Water and el…"})},
        {"a text that is the start of another shows whole",
         qs({"Insurance premiums", "Insurance premiums for the car"}), 13,
         qs({"Insurance premiums", "Insurance premiums …"})},
        // By width: a Hangul syllable takes two columns, so a Hangul name keeps its first six
        // syllables where a Latin one keeps twelve letters.
        {"a Hangul name cut as a Latin one of its width",
         qs({"국민건강보험공단 납부금", "Household goods - kitchen"}), 14,
         qs({"국민건강보험…", "Household goo…"})},
        {"Hangul names keep their syllables up to where they differ",
         qs({"생활용품 주방용품", "생활용품 욕실용품"}), 12, qs({"생활용품 주…", "생활용품 욕…"})},
        {"Hangul names that differ far on keep twelve columns and the word where they differ",
         qs({"재산세 및 지방세 2025", "재산세 및 지방세 2026"}), 14,
         qs({"재산세 및 지…2025", "재산세 및 지…2026"})},
        {"mixed names by their width", qs({"KB국민은행 정기적금", "KB국민은행 자유적금"}), 14,
         qs({"KB국민은행 정…", "KB국민은행 자…"})},
        {"with room, a Hangul name shows as much as fits", qs({"국민건강보험공단 납부금", "월급"}), 19,
         qs({"국민건강보험공단…", "월급"})},
    };
    for (const auto& k : cases) {
        const std::vector<QString> got = textcut::cuts(k.texts, k.room, columns);
        ASSERT_EQ(got.size(), k.shown.size()) << k.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].toStdString(), k.shown[i].toStdString())
                << k.what << ": " << k.texts[i].toStdString();
    }
}

// At every room, two different texts never read the same, a cut keeps its first twelve
// columns (or what follows an address's start) and ends in the mark, and where the room holds
// a text's least it fits the room.
TEST(textcut, neverthesameatanyroom) {
    std::vector<QString> all = homepages;
    all.insert(all.end(), emails.begin(), emails.end());
    all.insert(all.end(), names.begin(), names.end());
    // Repeats, a text that reads as another's cut and one starting with the mark.
    const std::vector<QString> odd =
        qs({"Household goods - kitchen", "Household goods - k…", "…example.com/family",
            "https://www.example.com/family", "Household goods", ""});
    // Widths as on paper, a Hangul syllable two columns: a cut keeps the first twelve columns.
    for (const std::vector<QString>* texts : std::initializer_list<const std::vector<QString>*>{
             &homepages, &emails, &names, &all, &odd, &hangul}) {
        const QHash<QString, textcut::apart> aparts = textcut::aparts(*texts);
        for (int room = 1; room <= 45; ++room) {
            const std::vector<QString> got = textcut::cuts(*texts, room, columns);
            std::map<QString, QString> readas; // shown -> text
            for (size_t i = 0; i < texts->size(); ++i) {
                const QString& t = (*texts)[i];
                if (t.isEmpty()) continue;
                const auto [at, added] = readas.emplace(got[i], t);
                EXPECT_TRUE(added || at->second == t)
                    << "room " << room << ": \"" << t.toStdString() << "\" and \"" << at->second.toStdString()
                    << "\" both read \"" << got[i].toStdString() << '"';
                const QString least = textcut::least(t, aparts.value(t));
                // A cut keeps the first twelve characters and shows the mark where it left
                // some out, or leaves out an address's start.
                if (got[i] != t && !got[i].startsWith(QChar(0x2026))) {
                    EXPECT_TRUE(got[i].contains(QChar(0x2026))) << got[i].toStdString();
                    const int first = textcut::charsin(t, 12);
                    EXPECT_EQ(got[i].left(first), t.left(first)) << got[i].toStdString();
                }
                if (columns(least) <= room)
                    EXPECT_LE(columns(got[i]), room) << t.toStdString();
                else
                    EXPECT_EQ(got[i], least) << t.toStdString();
            }
        }
    }
}
