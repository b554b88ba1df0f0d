/*
 * Turns property-list files into subjects and questions, and joins them with the stored solved
 * flags into a table of levels. The index file names each subject's question file; a subject's
 * position there and a question's position in its file are the numbers used in the stored keys.
 * For that reason a malformed entry is logged and kept as an empty one instead of being dropped.
 * Nothing is cached, so every lookup reads its files again.
 */
#include "content/QuestionBank.h"

#include "content/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/platform/PropertyList.h"

namespace {

using engine::Value;

// The root list of a content file; a missing file or another root reads as empty.
engine::ValueList readList(const std::string& file) {
    std::optional<Value> root = engine::readPropertyList(file);
    if (!root) return {};  // the reader has named the file already
    if (!root->isList()) {
        engine::logWarning("content: %s: the root is not an array (found %s); read as empty", file.c_str(),
                           Value::typeName(root->type()));
        return {};
    }
    return root->asList();
}

// A required text key of an entry; logs and gives "" when absent or of another type.
bool readText(const Value& entry, const char* key, const std::string& file, size_t index, std::string& out) {
    // On failure `out` is not touched, so the empty result comes from the caller passing a fresh
    // string.
    const Value& v = entry[key];
    if (v.isText()) {
        out = v.asText();
        return true;
    }
    if (v.isNull()) {
        engine::logWarning("content: %s: entry %zu has no \"%s\"", file.c_str(), index, key);
    } else {
        engine::logWarning("content: %s: entry %zu: \"%s\" is not a string (found %s)", file.c_str(), index, key,
                           Value::typeName(v.type()));
    }
    return false;
}

bool isEntry(const Value& entry, const std::string& file, size_t index) {
    if (entry.isMap()) return true;
    engine::logWarning("content: %s: entry %zu is not a dictionary (found %s)", file.c_str(), index,
                       Value::typeName(entry.type()));
    return false;
}

Question readQuestion(const Value& entry, const std::string& file, size_t index) {
    Question q;
    if (!isEntry(entry, file, index)) return q;
    // `valid` starts false, so an entry that is not a dictionary returns early as an invalid
    // question but still takes up its index.
    bool ok = readText(entry, "pertanyaan", file, index, q.pertanyaan);
    // The call stands left of `&&` so that it runs even after a failed question text; both
    // problems are then logged in one reading.
    ok = readText(entry, "jawaban_benar", file, index, q.jawaban_benar) && ok;
    // The picture is optional: without the key nothing is logged, and one of the wrong type is
    // logged but leaves the question valid.
    if (entry.has("image")) {
        std::string image;
        if (readText(entry, "image", file, index, image)) q.image = image;
    }
    const Value& wrong = entry["jawaban"];
    if (!wrong.isList()) {
        engine::logWarning("content: %s: entry %zu: \"jawaban\" is not an array (found: %s)", file.c_str(), index,
                           wrong.isNull() ? "missing" : Value::typeName(wrong.type()));
        ok = false;
    } else {
        for (size_t k = 0; k < wrong.size(); ++k) {
            // A wrong answer without text is dropped and the later ones move up, without making
            // the question invalid. With answers 0, 1 and 2 in the file and 1 malformed, answer 2
            // becomes jawaban[1], which is option 2.
            const Value& answer = wrong.at(k)["teks"];
            if (answer.isText()) {
                q.jawaban.push_back(answer.asText());
            } else {
                engine::logWarning("content: %s: entry %zu: wrong answer %zu has no \"teks\" string; left out",
                                   file.c_str(), index, k);
            }
        }
    }
    q.valid = ok;
    return q;
}

}  // namespace

std::vector<std::string> Question::options() const {
    std::vector<std::string> all{jawaban_benar};
    all.insert(all.end(), jawaban.begin(), jawaban.end());
    return all;
}

std::vector<Subject> QuestionBank::subjects() {
    const engine::ValueList list = readList(kIndexFile);
    // Sized to the whole list at the start, so an entry skipped below keeps its place and the
    // subjects after it keep their numbers.
    std::vector<Subject> result(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (!isEntry(list[i], kIndexFile, i)) continue;
        Subject& s = result[i];
        readText(list[i], "soal", kIndexFile, i, s.soal);
        readText(list[i], "nama_mapel", kIndexFile, i, s.nama_mapel);
        readText(list[i], "icon", kIndexFile, i, s.icon);
        readText(list[i], "suara", kIndexFile, i, s.suara);
    }
    return result;
}

std::optional<Subject> QuestionBank::subject(int index) {
    std::vector<Subject> all = subjects();
    if (index < 0 || static_cast<size_t>(index) >= all.size()) return std::nullopt;
    return all[static_cast<size_t>(index)];
}

std::vector<Question> QuestionBank::questions(const std::string& file) {
    if (file.empty()) return {};
    const engine::ValueList list = readList(file);
    std::vector<Question> result;
    result.reserve(list.size());
    for (size_t j = 0; j < list.size(); ++j) result.push_back(readQuestion(list[j], file, j));
    return result;
}

std::optional<Question> QuestionBank::question(int subjectIndex, int index) {
    std::optional<Subject> s = subject(subjectIndex);
    // Reads the index file first and the question file second. A subject with an empty file name
    // gives an empty list, so it ends as nullopt like an index past the end.
    if (!s || index < 0) return std::nullopt;
    std::vector<Question> all = questions(s->soal);
    if (static_cast<size_t>(index) >= all.size()) return std::nullopt;
    return all[static_cast<size_t>(index)];
}

int QuestionBank::questionCount(const std::string& file) {
    if (file.empty()) return 0;
    // Counts raw entries without checking them, so the result equals the size of what `questions`
    // returns for the same file.
    return static_cast<int>(readList(file).size());
}

int LoadCompletionTable(std::string& levels, std::vector<std::vector<int>>& table) {
    const std::vector<Subject> all = QuestionBank::subjects();
    // Only the string is emptied here; the table keeps the rows it came with.
    levels.clear();
    int counter = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const int count = QuestionBank::questionCount(all[i].soal);
        std::vector<int> row;
        row.reserve(static_cast<size_t>(count));
        for (int j = 0; j < count; ++j) {
            // i and j are positions in the files, so reordering or inserting subjects or questions
            // would tie saved flags to other levels.
            const bool done = StoredKeys::done(static_cast<int>(i), j);
            row.push_back(done ? 1 : 0);
            levels += done ? '1' : '0';
            counter += done ? 1 : 0;
        }
        // The separator goes between subjects, not after the last. Three levels with the first
        // solved, then two with the second solved, give "100#01" and a count of 2. A subject
        // without questions adds no digits but still gets its separator and an empty row.
        if (i + 1 < all.size()) levels += '#';
        table.push_back(std::move(row));
    }
    engine::log("Data Level DB = %s", levels.c_str());
    engine::log("Jumlah Level Opened = %d", counter);
    return counter;
}
