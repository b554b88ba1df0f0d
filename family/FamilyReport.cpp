/*
 * Gathers each child's saved progress into plain figures, then turns those figures into files.
 * figuresOf opens one child's store and does all the reading; csv and writePdf work from the
 * structs alone, so both outputs of one export show the same numbers. exportReport ties the two
 * writers together and hands back either both paths or nothing. The current time comes in from the
 * caller, and no state is kept here between calls.
 */
#include "family/FamilyReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/MyHelper.h"
#include "app/Screen.h"
#include "content/QuestionBank.h"
#include "content/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PdfDocument.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoreFiles.h"
#include "tryout/History.h"

namespace family {
namespace {

// Formats in the device's local time zone. A result that does not fit the 64 bytes makes strftime
// return 0, which gives an empty string, so formats passed here must stay short.
std::string dateText(std::time_t when, const char* format) {
    std::tm local{};
    localtime_r(&when, &local);
    char buffer[64];
    const size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

// The day `back` days before `today`, at its noon, so a change of clocks never skips a day.
std::time_t dayBefore(std::time_t today, int back) {
    std::tm local{};
    localtime_r(&today, &local);
    // The day of the month may drop to zero or below; mktime carries it into the month before.
    // Five days back from 3 March gives day -2, which becomes 26 February in a year without a leap
    // day.
    local.tm_mday -= back;
    local.tm_hour = 12;
    local.tm_min = local.tm_sec = 0;
    // -1 lets mktime work out whether summer time holds on that day, instead of carrying over
    // today's flag.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Quotes a CSV value only when it holds a comma, a quote or a line break, and doubles the quotes
// inside it: Ana "A", B becomes "Ana ""A"", B". Without this a name with a comma would shift the
// columns after it.
std::string field(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Works byte by byte, so "Ana-Li 2" becomes "Ana_Li_2" and a letter stored in several bytes may
// turn into several underscores. The unsigned char matters, since isalnum is undefined for
// negative values.
std::string fileSafe(const std::string& name) {
    std::string out;
    for (unsigned char c : name) out += std::isalnum(c) ? static_cast<char>(c) : '_';
    return out.empty() ? "anak" : out;
}

}  // namespace

// Subjects are known by their position in QuestionBank::subjects(): the same index forms the store
// keys and later resolves the try-out scores, so names has to keep that order.
ChildFigures figuresOf(const Profile& profile, std::time_t today) {
    ChildFigures child;
    child.profile = profile;
    engine::SettingsStore store;
    store.open(Profiles::storeFile(profile.id));
    const auto subjects = QuestionBank::subjects();
    std::vector<std::string> names;
    for (size_t i = 0; i < subjects.size(); ++i) {
        const int index = static_cast<int>(i);
        SubjectFigures s;
        s.name = subjects[i].nama_mapel;
        s.total = QuestionBank::questionCount(subjects[i].soal);
        // Progress is one flag per question, so the count is made by asking for every question of
        // the subject in turn.
        for (int j = 0; j < s.total; ++j) s.solved += store.getBool(StoredKeys::doneKey(index, j)) ? 1 : 0;
        s.lastPlayed = store.getText(StoredKeys::latestPlayKey(index));
        names.push_back(s.name);
        child.subjects.push_back(s);
    }
    const std::string history = store.getText("riwayat_tryout");
    // A history that cannot be parsed costs only the try-outs: the subjects and days are still
    // filled in. An empty one is normal for a child with no finished try-out and is not logged.
    if (const auto entries = tryout::parseHistory(history)) {
        for (const auto& entry : *entries) {
            TryoutFigures t;
            t.date = entry.tanggal;
            for (const auto& score : entry.scores) {
                // The stored subject is an index that may be absent or out of range for the
                // present subject list; the name saved with the score is used then.
                const bool known = score.subject && *score.subject >= 0 && *score.subject < static_cast<int>(names.size());
                t.scores.emplace_back(known ? names[static_cast<size_t>(*score.subject)] : score.name, score.score);
            }
            t.average = entry.average();
            child.tryouts.push_back(t);
        }
    } else if (!history.empty()) {
        engine::log("family: the try-out history of \"%s\" cannot be read", profile.name.c_str());
    }
    for (int back = kDaysShown - 1; back >= 0; --back) {
        const std::time_t day = dayBefore(today, back);
        // The store is asked with the key's own date format, while the shorter "%d/%m" below is
        // just the label. Negative counts become 0, and whole minutes are kept, so 119 seconds
        // show as 1.
        const int seconds = std::max(0, store.getInt(StoredKeys::playSecondsKey(dateText(day, StoredKeys::kDayKeyDate))));
        child.days.push_back({dateText(day, "%d/%m"), seconds / 60});
    }
    return child;
}

std::vector<ChildFigures> everyChild(std::time_t today) {
    std::vector<ChildFigures> children;
    for (const Profile& p : Profiles::all()) children.push_back(figuresOf(p, today));
    return children;
}

// Each row fills the same six columns, whatever its kind; the second column says how to read the
// rest. A "menit" row leaves the last two empty, since a day's minutes have no maximum.
std::string csv(const std::vector<ChildFigures>& children) {
    std::string out = "anak,jenis,mapel_atau_tanggal,nilai,dari,keterangan\n";
    auto line = [&out](const std::vector<std::string>& fields) {
        for (size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + field(fields[i]);
        out += "\n";
    };
    for (const ChildFigures& c : children) {
        const std::string& who = c.profile.name;
        for (const SubjectFigures& s : c.subjects)
            line({who, "soal", s.name, std::to_string(s.solved), std::to_string(s.total),
                  s.lastPlayed.empty() ? "-" : s.lastPlayed});
        for (const TryoutFigures& t : c.tryouts) {
            for (const auto& [subject, score] : t.scores) line({who, "tryout", t.date, std::to_string(score), "100", subject});
            line({who, "sertifikat", t.date, std::to_string(t.average), "100", "rata-rata"});
        }
        for (const DayFigures& d : c.days) line({who, "menit", d.day, std::to_string(d.minutes), "", ""});
    }
    return out;
}

// y runs downwards from the top of the page, and each part moves it on for the next, so changing
// one height shifts everything below it. Nothing is drawn if the document cannot be opened.
bool writePdf(const std::string& path, const std::vector<ChildFigures>& children, std::time_t made) {
    engine::PdfDocument pdf(path, engine::PdfDocument::kA4, engine::FileUtils::instance().fullPathFor(screen::kFont));
    if (!pdf.isOpen()) return false;
    constexpr float kMargin = 50, kLine = 17, kText = 11;
    const engine::Color3 green{11, 150, 31}, grey{120, 120, 120}, track{225, 230, 240};
    const float width = pdf.pageSize().width - 2 * kMargin;
    for (size_t k = 0; k < children.size(); ++k) {
        const ChildFigures& c = children[k];
        // The document starts with a page ready, so only the second child and later ones ask for a
        // new one.
        if (k > 0) pdf.newPage();
        float y = kMargin + 10;
        pdf.text(kMargin, y, "Laporan Nurvelo untuk Orang Tua", 18, true, green);
        y += 24;
        pdf.text(kMargin, y, "Anak: " + c.profile.name, 14, true);
        pdf.text(kMargin + width - 150, y, "Dibuat " + MyHelper::ToTanggal(dateText(made, "%d-%m-%Y")), 9, false, grey);
        y += 28;
        pdf.text(kMargin, y, "Soal yang dikerjakan", 13, true);
        y += kLine;
        // The bar of each subject starts past the widest last day, so no month's name runs under it.
        std::vector<std::string> lastDays;
        float widest = 0;
        for (const SubjectFigures& s : c.subjects) {
            lastDays.push_back("Terakhir main: " + (s.lastPlayed.empty() ? std::string("-") : MyHelper::ToTanggal(s.lastPlayed)));
            widest = std::max(widest, pdf.textWidth(lastDays.back(), kText));
        }
        constexpr float kLastX = 215, kMostBar = 110, kLeastBar = 40;
        // The bar takes what is left beside the last-day text, within 40 to 110. With a width of
        // 495 and a widest text of 200 that is 495 - 215 - 200 - 12 = 68; a text of 150 would
        // leave 118, cut to 110.
        const float bar = std::clamp(width - kLastX - widest - 12, kLeastBar, kMostBar);
        for (size_t i = 0; i < c.subjects.size(); ++i) {
            const SubjectFigures& s = c.subjects[i];
            pdf.text(kMargin, y, s.name, kText);
            pdf.text(kMargin + 150, y, std::to_string(s.solved) + " / " + std::to_string(s.total), kText);
            pdf.text(kMargin + kLastX, y, lastDays[i], kText);
            // A subject without questions counts as 0, which avoids dividing by zero.
            const float share = s.total > 0 ? static_cast<float>(s.solved) / s.total : 0;
            pdf.box({kMargin + width - bar, y - 9, bar, 9}, track);
            if (share > 0) pdf.box({kMargin + width - bar, y - 9, bar * share, 9}, green);
            y += kLine;
        }
        y += 12;
        pdf.text(kMargin, y, "Riwayat TryOut", 13, true);
        y += kLine;
        if (c.tryouts.empty()) {
            pdf.text(kMargin, y, "Belum ada TryOut yang selesai.", kText, false, grey);
            y += kLine;
        }
        for (const TryoutFigures& t : c.tryouts) {
            // Keeps room for the chart, which is placed after the list. The lowest entry let
            // through, with one line of scores, puts the day names 38 above the page's bottom
            // edge; each further score line takes 14 of that. Entries past this point are left out
            // of the PDF but still stand in the CSV.
            if (y > pdf.pageSize().height - 220) break;
            pdf.text(kMargin, y, MyHelper::ToTanggal(t.date) + "  -  Sertifikat: rata-rata " + std::to_string(t.average), kText, true);
            y += kLine;
            std::string scores;
            for (const auto& [subject, score] : t.scores) {
                const std::string one = subject + " " + std::to_string(score);
                // Fills each line with as many scores as fit: when the next one would pass the
                // width, the line so far is written and a new one begins.
                if (pdf.textWidth(scores + "   " + one, 10) > width - 20) {
                    pdf.text(kMargin + 14, y, scores, 10);
                    y += kLine - 3;
                    scores.clear();
                }
                scores += (scores.empty() ? "" : "   ") + one;
            }
            if (!scores.empty()) pdf.text(kMargin + 14, y, scores, 10);
            y += kLine;
        }
        y += 12;
        pdf.text(kMargin, y, "Waktu bermain, 14 hari terakhir (menit)", 13, true);
        y += 14;
        constexpr float kChartHeight = 110;
        // Starting at 1 keeps the division below valid when no day has any play. The busiest day
        // fills the full height: with a most of 60, a day of 30 minutes gets a bar of 55.
        int most = 1;
        for (const DayFigures& d : c.days) most = std::max(most, d.minutes);
        const float pitch = width / kDaysShown;
        for (size_t i = 0; i < c.days.size(); ++i) {
            const float x = kMargin + static_cast<float>(i) * pitch;
            const float h = kChartHeight * static_cast<float>(c.days[i].minutes) / static_cast<float>(most);
            // The box is given by its top edge, so h is taken off the common base line to make the
            // bars grow upwards.
            pdf.box({x + 4, y + kChartHeight - h, pitch - 8, h}, green);
            pdf.text(x + 6, y + kChartHeight - h - 3, std::to_string(c.days[i].minutes), 8);
            pdf.text(x + 4, y + kChartHeight + 12, c.days[i].day, 8, false, grey);
        }
    }
    return pdf.finish();
}

std::optional<Exported> exportReport(const std::string& folder, const std::vector<ChildFigures>& children,
                                     std::time_t made) {
    if (!engine::StoreFiles::makeFolder(folder)) return std::nullopt;
    // One child gives the file that child's name, even when the export was asked for everyone.
    const std::string who = children.size() == 1 ? fileSafe(children.front().profile.name) : "Semua";
    // Both files share this stem, so they sort next to each other, and the seconds keep exports
    // made at different moments apart.
    const std::string stem = (std::filesystem::path(folder) / ("Laporan_" + who + "_" + dateText(made, "%Y-%m-%d_%H.%M.%S"))).string();
    Exported out{stem + ".pdf", stem + ".csv"};
    if (!writePdf(out.pdf, children, made)) return std::nullopt;
    if (!engine::StoreFiles::writeAtomically(out.csv, csv(children))) {
        // The PDF is already on disk here; removing it keeps the promise of both files or none.
        std::remove(out.pdf.c_str());
        return std::nullopt;
    }
    return out;
}

}  // namespace family
