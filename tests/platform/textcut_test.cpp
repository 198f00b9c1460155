#include "platform/textcut.h"

#include <gtest/gtest.h>
#include <map>

using namespace gildfern;

namespace {

// Widths in characters, as on paper in a fixed-pitch type.
double chars(const QString& t) {
    return double(t.size());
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
    };
    for (const auto& k : cases) {
        const std::vector<QString> got = textcut::cuts(k.texts, k.room, chars);
        ASSERT_EQ(got.size(), k.shown.size()) << k.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].toStdString(), k.shown[i].toStdString())
                << k.what << ": " << k.texts[i].toStdString();
    }
}

// At every room, two different texts never read the same, a cut keeps its first twelve
// characters (or what follows an address's start) and ends in the mark, and where the room holds
// a text's least it fits the room.
TEST(textcut, neverthesameatanyroom) {
    std::vector<QString> all = homepages;
    all.insert(all.end(), emails.begin(), emails.end());
    all.insert(all.end(), names.begin(), names.end());
    // Repeats, a text that reads as another's cut and one starting with the mark.
    const std::vector<QString> odd =
        qs({"Household goods - kitchen", "Household goods - k…", "…example.com/family",
            "https://www.example.com/family", "Household goods", ""});
    for (const std::vector<QString>* texts :
         std::initializer_list<const std::vector<QString>*>{&homepages, &emails, &names, &all, &odd}) {
        const QHash<QString, textcut::apart> aparts = textcut::aparts(*texts);
        for (int room = 1; room <= 45; ++room) {
            const std::vector<QString> got = textcut::cuts(*texts, room, chars);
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
                    EXPECT_EQ(got[i].left(12), t.left(12)) << got[i].toStdString();
                }
                if (chars(least) <= room)
                    EXPECT_LE(chars(got[i]), room) << t.toStdString();
                else
                    EXPECT_EQ(got[i], least) << t.toStdString();
            }
        }
    }
}
