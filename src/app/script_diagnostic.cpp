/*
 * Turns a raised failure into a few lines of English: the script line, a caret under the place,
 * and what is wrong there. diagnosis() drives the rest: it splits the script into lines, counts
 * the names in them, then tries a fixed chain of guesses, where the first to return a Finding
 * wins. Most guesses read the line through codeOf() and wordsOf(), which keep the original
 * columns, so a place found in the stripped text fits the line as written. No state is kept
 * between calls, and a failure with nothing to add gives an empty string.
 */
#include "app/script_diagnostic.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <strings.h>
#include <tuple>
#include <vector>

namespace app {

namespace {

// Used here only to word messages. openArchive() in entry.cpp opens the archive by its own
// constant of the same value, so the two must change together.
constexpr const char* kArchiveName = "data.vkz";

// Names the script language gives a meaning of its own: never a misspelt variable.
constexpr const char* kLanguageWords[] = {"if",    "else",  "while", "float", "int",  "String", "Scene", "e",
                                          "pi",    "sqrt",  "sin",   "cos",   "tan",  "atan",   "log",   "log10",
                                          "exp",   "rand",  "floor", "abs",   "pow",  "warpper", "timer"};

// What the failure's message says without a name, in a few words, by its start.
struct Gloss {
    // Compared byte for byte with the beginning of the message, so it must keep the message's
    // exact spelling, as the two forms of the ';' message show.
    const char* start;
    const char* meaning;
};
// glossOf() takes the first entry that fits, so an entry whose start is the beginning of another's
// must stand after the longer one.
constexpr Gloss kGlosses[] = {
    {"Se esperaba ';'", "a ';' is missing"},
    {"Se esperava ';'", "a ';' is missing"},
    {"Se esperaba una variable", "a variable is expected here"},
    {"Se esperaba algo mas", "the statement ends before it is whole"},
    {"Se esperaba un caracter de tipo", "another sign is expected here"},
    {"Error operacion no soportada con datos no numericos", "an operation on a value that is not a number"},
    {"Tipo de cadena desconocida", "this does not belong here"},
    {"Error variable ya definida", "the variable is declared a second time"},
    {"Error intentando asignar un valor de diferente tipo", "a value of another kind than the variable's"},
    {"Error intentando asignar un valor a una variable de tipo diferente", "a value of another kind than the variable's"},
    {"Error intentando asignar un valor a una variable no definida", "the variable was never declared"},
    {"No se puede acceder a una variable como un array", "the variable is not a table"},
    {"Posicion de tabla no valida", "not a place of the table"},
    {"Miembro '", "the object has no member of this name taking this many arguments"},
    {"El miembro '", "the member takes another number of arguments"},
    {"Demasiados niveles de anidamiento", "nested too deeply"},
    {"caracter no valido", "a character the script language does not use"},
    {"Caracter no valido despues de punto", "a member's name must start with a letter"},
    {"La variable no es una clase", "the variable is not an object"},
    {"Argumento n", "an argument is not of the kind the member takes"},
    {"Camara '", "no camera of the scene bears this name"},
};

// A name in a line of the script, outside strings, characters and comments.
struct Word {
    std::string text;
    int column = 0;        // from 1
    bool member = false;   // after a '.': a member's name
    bool object = false;   // followed by '.' and a member
    bool call = false;     // followed by '('
    bool target = false;   // followed by '=' (not '=='): assigned to
};

bool startsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }
// The cast matters: std::isalpha and std::isalnum are undefined for a negative char, which a byte
// above 127 can be.
bool nameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool nameByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The result has at least one entry, even for empty text, and text ending in a newline gives a
// last empty line: "a\r\nb\n" becomes "a", "b" and "". Line N of a source position is entry N - 1.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// The line with strings and characters blanked out and its comment cut off,
// so that what the language reads stands at the same columns.
std::string codeOf(const std::string& line) {
    std::string code = line;
    // Holds the quote sign that opened the current string or character, 0 outside one. Only the
    // same sign closes it, so the apostrophe in "it's" does not.
    char quote = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quote != 0) {
            // An escaped sign is blanked together with its backslash, otherwise the quote in
            // "a\"b" would end the string early and the rest would be read as code.
            if (c == '\\' && i + 1 < code.size()) {
                code[i] = code[i + 1] = ' ';
                ++i;
                continue;
            }
            code[i] = ' ';
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
            code[i] = ' ';
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            // Reached only outside quotes, so a // within a string does not cut the line. Cutting
            // leaves the columns before it unchanged.
            code.resize(i);
            break;
        }
    }
    return code;
}

// The first sign at or after from that is not a space. At the end of the line it gives '\0', which
// equals none of the signs the callers compare with.
char nextSign(const std::string& code, std::size_t from) {
    while (from < code.size() && std::isspace(static_cast<unsigned char>(code[from]))) ++from;
    return from < code.size() ? code[from] : '\0';
}

std::vector<Word> wordsOf(const std::string& line) {
    const std::string code = codeOf(line);
    std::vector<Word> words;
    for (std::size_t i = 0; i < code.size();) {
        // A letter right after a name byte is no start of a name: in 1e5 the e follows a digit and
        // is passed over, not taken for a variable.
        if (!nameStart(code[i]) || (i > 0 && nameByte(code[i - 1]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < code.size() && nameByte(code[end])) ++end;
        Word word;
        word.text = code.substr(i, end - i);
        word.column = static_cast<int>(i) + 1;
        std::size_t before = i;
        while (before > 0 && std::isspace(static_cast<unsigned char>(code[before - 1]))) --before;
        word.member = before > 0 && code[before - 1] == '.';
        const char after = nextSign(code, end);
        word.call = after == '(';
        word.object = after == '.';
        std::size_t next = end;
        while (next < code.size() && std::isspace(static_cast<unsigned char>(code[next]))) ++next;
        // Looks one sign past the '=' to tell x = 1, an assignment, from x == 1, a comparison. An
        // '=' that ends the line counts as an assignment.
        word.target = after == '=' && (next + 1 >= code.size() || code[next + 1] != '=');
        words.push_back(std::move(word));
        i = end;
    }
    return words;
}

bool languageWord(const std::string& word) {
    return std::any_of(std::begin(kLanguageWords), std::end(kLanguageWords),
                       [&](const char* known) { return word == known; });
}

// Levenshtein distance: the fewest insertions, deletions and replacements that turn a into b.
// "camra" to "camera" is 1, while two swapped letters cost 2. One row of the table is enough, as
// each row needs only the one before it.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value at j - 1, which the inner loop has already overwritten by
        // the time it is needed. That is why row[j] is saved in above before it changes.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The nearest other name of the script (or of the language's objects), if near.
std::string nearestName(const std::string& word, const std::map<std::string, int>& names) {
    std::string nearest;
    // The largest distance still called near. Names of up to three letters allow one change, since
    // two would make almost any short name fit.
    std::size_t best = word.size() <= 3 ? 1 : 2;
    for (const auto& [name, count] : names) {
        if (name == word) continue;
        const std::size_t distance = editDistance(word, name);
        // The first name within the limit is taken, and a later one must be strictly nearer to
        // replace it. Among equals the first in the map's sorted order wins, so the suggestion is
        // the same on each run.
        if (distance <= best && (nearest.empty() || distance < best)) {
            nearest = name;
            best = distance;
        }
    }
    return nearest;
}

// How often each variable-like name occurs in the whole script.
std::map<std::string, int> nameCounts(const std::vector<std::string>& lines) {
    std::map<std::string, int> counts;
    for (const std::string& line : lines)
        for (const Word& word : wordsOf(line))
            if (!word.member && !languageWord(word.text)) ++counts[word.text];
    // Language words are left out of the count, these two among them. They are added by hand so
    // that nearestName() can suggest them for a misspelling such as "wrpper".
    counts.emplace("warpper", 1);
    counts.emplace("timer", 1);
    return counts;
}

struct Finding {
    // Counted from 1 like Word::column, which leaves 0 free for "no place of its own".
    int column = 0;  // 0: where the failure was raised
    std::string what;
};

// The forms other languages have and this one does not.
std::optional<Finding> missingForm(const std::string& line) {
    const std::string code = codeOf(line);
    // Searched in the raw line, then checked in the stripped one: if the '/' is gone from the same
    // column, the sign stood in a string or behind // and is no comment opener.
    if (const std::size_t at = line.find("/*"); at != std::string::npos && code.size() > at && code[at] == '/')
        return Finding{static_cast<int>(at) + 1, "the script language has no /* */ comments: begin each commented line with //"};
    for (const Word& word : wordsOf(line))
        if (word.text == "for" && word.call)
            return Finding{word.column,
                           "the script language has no for loop: set the counter before a while (CONDITION) { ... } "
                           "and step it at the end of the loop's body"};
    for (const char* twice : {"++", "--"})
        if (const std::size_t at = code.find(twice); at != std::string::npos)
            return Finding{static_cast<int>(at) + 1, std::string("the script language has no ") + twice +
                                                         ": write i = i " + twice[0] + " 1"};
    // The first sign of the operator is reused in the advice, so "*=" yields "write x = x *
    // VALUE". The comparisons <=, >=, == and != are not in the list.
    for (const char* compound : {"+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="})
        if (const std::size_t at = code.find(compound); at != std::string::npos)
            return Finding{static_cast<int>(at) + 1, std::string("the script language has no ") + compound +
                                                         ": write x = x " + compound[0] + " VALUE"};
    return std::nullopt;
}

std::optional<Finding> notAnObject(const std::string& line, const std::map<std::string, int>& names) {
    for (const Word& word : wordsOf(line)) {
        // Only the head of a chain is judged: in a.b.c the b is followed by a '.' too, but it is
        // itself a member.
        if (!word.object || word.member) continue;
        std::string what = "'" + word.text + "' is not an object: the objects are warpper, timer and the variables declared Scene";
        // Comes before the search for a near name because letter case counts as edits there:
        // "TIMER" is five edits from "timer" and would get no suggestion.
        for (const char* object : {"warpper", "timer"})
            if (strcasecmp(word.text.c_str(), object) == 0 && word.text != object)
                return Finding{word.column, what + " (names are told apart by letter case: '" + object + "')"};
        const std::string nearest = nearestName(word.text, names);
        if (!nearest.empty()) what += " (did you mean '" + nearest + "'?)";
        return Finding{word.column, what};
    }
    return std::nullopt;
}

std::optional<Finding> badArgument(const std::string& message, const std::string& line) {
    for (const Word& word : wordsOf(line))
        if (word.member && word.call) {
            int number = 0;
            // The caller has checked that the message starts with these words, so the offset lies
            // within it. %*s skips the rest of the word begun by n, and %d reads the number after
            // it; if that does not match, number stays 0.
            std::sscanf(message.c_str() + std::strlen("Argumento n"), "%*s %d", &number);
            return Finding{word.column, "argument number " + std::to_string(number) + " (from 0) of the member '" +
                                            word.text + "' is not of the kind it takes"};
        }
    return std::nullopt;
}

// A name that occurs nowhere else never had a value: most often a misspelling.
std::optional<Finding> misspeltName(const std::string& line, const std::map<std::string, int>& names) {
    for (const Word& word : wordsOf(line)) {
        // An assigned name gets its value right here, and a member belongs to its object, so
        // neither can be a variable that lacks a value.
        if (word.member || word.target || languageWord(word.text)) continue;
        const auto found = names.find(word.text);
        // The count covers the whole script, this line included, so 1 means that the word just
        // read is the only one.
        if (found == names.end() || found->second != 1) continue;
        std::string what = "'" + word.text + "' occurs nowhere else in the script, so it never got a value: a misspelt name?";
        const std::string nearest = nearestName(word.text, names);
        if (!nearest.empty()) what += " (did you mean '" + nearest + "'?)";
        return Finding{word.column, what};
    }
    return std::nullopt;
}

// The file's name where the line quotes it.
std::optional<Finding> quotedName(const std::string& line, const std::string& name) {
    // Uses the raw line, since codeOf() would have blanked the string. The column is that of the
    // opening quote, and the text is left empty for diagnosis() to fill in.
    const std::size_t at = line.find("\"" + name + "\"");
    if (at == std::string::npos) return std::nullopt;
    return Finding{static_cast<int>(at) + 1, ""};
}

// Just after the line's last sign, when that is not the ';' a statement ends with.
std::optional<Finding> endOfCode(const std::string& line, const char* what) {
    // The comment is cut and the spaces dropped first, so for "x = 3  // note" the caret stands at
    // column 6, right after the 3. A line with no code gives nothing.
    std::string code = codeOf(line);
    while (!code.empty() && std::isspace(static_cast<unsigned char>(code.back()))) code.pop_back();
    if (code.empty() || code.back() == ';' || code.back() == '{' || code.back() == '}') return std::nullopt;
    return Finding{static_cast<int>(code.size()) + 1, what};
}

std::string glossOf(const std::string& message) {
    for (const Gloss& gloss : kGlosses)
        if (startsWith(message, gloss.start)) return gloss.meaning;
    return {};  // not the script language's: a member's failure, whose text says it all
}

// The name in "Archivo 'NAME' no encontrado!" or "Error 'NAME' no encontrado.".
std::optional<std::string> missingFileName(const std::string& message, bool& music) {
    for (const auto& [start, end, isMusic] : {std::tuple{"Archivo '", "' no encontrado!", false},
                                              std::tuple{"Error '", "' no encontrado.", true}}) {
        const std::size_t endLength = std::strlen(end);
        // Asks for at least one byte between the two parts, which also keeps the lengths below
        // from going under zero. "Archivo 'a.jpg' no encontrado!" has 30 bytes; less 9 before and
        // 16 after, 5 remain: a.jpg.
        if (startsWith(message, start) && message.size() > std::strlen(start) + endLength &&
            message.compare(message.size() - endLength, endLength, end) == 0) {
            // Written only on a match, so the caller sets it beforehand.
            music = isMusic;
            return message.substr(std::strlen(start), message.size() - std::strlen(start) - endLength);
        }
    }
    return std::nullopt;
}

std::string whereFilesAre(const std::string& name, bool music, const DiagnosisContext& context) {
    std::error_code error;
    const std::filesystem::path onDisk = std::filesystem::path(context.folder) / name;
    if (music) {
        // The error_code form does not throw; a folder that cannot be examined counts as one
        // without the file.
        if (std::filesystem::exists(onDisk, error))
            return "'" + onDisk.string() + "' is there, but cannot be played (not a sound file the player decodes, or no warpper.initSound() before)";
        return "music is read from disk only, and '" + name + "' is not in " + context.folder;
    }
    if (context.archiveOpen)
        return "'" + name + "' is neither in " + context.folder + " nor in its archive " + kArchiveName;
    return "'" + name + "' is not in " + context.folder + ", which has no archive " + kArchiveName + " to look in";
}

std::string caretLine(const std::string& line, int column) {
    std::string caret;
    // Tabs of the line are copied, so the caret lines up whatever width the terminal gives them. A
    // column past the end puts the caret just after the last sign.
    for (int i = 0; i + 1 < column && i < static_cast<int>(line.size()); ++i)
        caret += line[static_cast<std::size_t>(i)] == '\t' ? '\t' : ' ';
    return caret + "^";
}

}  // namespace

// Returns whole lines ending in a newline, or an empty string for a null error, a quiet end, or a
// failure about which there is nothing to add.
std::string diagnosis(const base::RaisedError& error, const DiagnosisContext& context) {
    if (error.isNull() || base::isQuietEnd(error.text())) return {};
    const std::string message = error.text();
    bool music = false;
    const std::optional<std::string> missing = missingFileName(message, music);
    // A name refused for leaving the folder is told by its note alone.
    std::string detail = missing && error.note().empty() ? whereFilesAre(*missing, music, context) : std::string();
    if (!error.note().empty()) detail += (detail.empty() ? "" : "; ") + error.note();

    if (!error.position()) {
        // detail cannot be empty here: a missing file has brought either whereFilesAre()'s text or
        // the note, so the "; " has something before it.
        if (missing && *missing == context.scriptName && !context.showDirGiven)
            detail += "; vkplayer plays the show in the current folder, or in the folder it is given: "
                      "vkplayer [options] SHOW_DIR";
        return detail.empty() ? std::string() : "vkplayer: " + detail + "\n";
    }

    const base::SourcePosition position = *error.position();
    const std::vector<std::string> lines = linesOf(context.source);
    // A position outside the text, as when the script could not be read again, leaves line empty.
    // The guesses then find nothing, and the message is printed without a quoted line.
    const bool hasLine = position.line >= 1 && position.line <= static_cast<int>(lines.size());
    const std::string line = hasLine ? lines[static_cast<std::size_t>(position.line - 1)] : std::string();
    const std::map<std::string, int> names = nameCounts(lines);

    // Tried whatever the message says, so a line with i++ is explained as such even if the failure
    // raised there speaks of something else.
    std::optional<Finding> finding = missingForm(line);
    if (!finding && startsWith(message, "La variable no es una clase")) finding = notAnObject(line, names);
    if (!finding && startsWith(message, "Argumento n")) finding = badArgument(message, line);
    // Left out for a missing file, where a name used only once on the same line would take the
    // blame and hide the place of the file's name.
    if (!finding && !missing) finding = misspeltName(line, names);
    if (!finding && missing) finding = quotedName(line, *missing);
    if (!finding) {
        // A name the message quotes, where the line quotes it as well.
        const std::size_t open = message.find('\'');
        // Without a first quote, npos is handed on as it is, because npos + 1 wraps round to 0.
        const std::size_t close = open == std::string::npos ? open : message.find('\'', open + 1);
        if (close != std::string::npos) {
            finding = quotedName(line, message.substr(open + 1, close - open - 1));
            if (finding) finding->what = glossOf(message);
        }
    }
    // Moves the caret from where the failure was raised to the end of the line's code. The
    // spelling "Se esperaba ';'" does not come here and keeps the raised column with its gloss.
    if (!finding && startsWith(message, "Se esperava ';'")) finding = endOfCode(line, "a ';' is missing at the end of the statement");
    // With no finding, the gloss is shown at the raised place. For a missing file the text stays
    // empty, as detail says where it was looked for.
    Finding shown = finding.value_or(Finding{0, missing ? std::string() : glossOf(message)});
    if (!detail.empty()) shown.what += (shown.what.empty() ? "" : "; ") + detail;
    // Neither gloss nor detail: the failure's own text has to stand alone, and not even the line
    // is quoted.
    if (shown.what.empty()) return {};
    const int column = shown.column > 0 ? shown.column : position.column;

    std::string text;
    if (hasLine) text += line + "\n" + caretLine(line, column) + "\n";
    text += context.scriptName + ":" + std::to_string(position.line) + ":" + std::to_string(column) + ": " + shown.what + "\n";
    return text;
}

}  // namespace app
