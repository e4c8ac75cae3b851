// Reading script lines into words. A word is a run of characters up to a
// blank, or a text in double quotes with the escapes \" \\ \n \r \t.
// A line whose first word begins with "#" is a comment.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "script_internal.h"

namespace desktops::script {

bool splitLine(const std::string& text, std::vector<Word>& words, std::string& error) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c != '"') {
            const std::size_t end = text.find_first_of(" \t\r\"", i);
            words.push_back(
                {text.substr(i, end == std::string::npos ? std::string::npos : end - i)});
            i = end == std::string::npos ? text.size() : end;
            continue;
        }
        std::string word;
        ++i;
        bool closed = false;
        while (i < text.size()) {
            const char q = text[i++];
            if (q == '"') {
                closed = true;
                break;
            }
            if (q != '\\') {
                word += q;
                continue;
            }
            if (i >= text.size()) {
                break;
            }
            const char e = text[i++];
            switch (e) {
            case '"':
            case '\\':
                word += e;
                break;
            case 'n':
                word += '\n';
                break;
            case 'r':
                word += '\r';
                break;
            case 't':
                word += '\t';
                break;
            default:
                error = std::string("an escape \\\" \\\\ \\n \\r or \\t, found \\") + e;
                return false;
            }
        }
        if (!closed) {
            error = "a closing \" of the text, found the end of the line";
            return false;
        }
        words.push_back({word, true});
    }
    return true;
}

std::optional<INT> parseId(const Word& word) {
    if (word.text.empty() || word.quoted) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long value = std::strtol(word.text.c_str(), &end, 10);
    if (*end != '\0' || value < -32768 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<INT>(value);
}

std::optional<bool> parseBool(const Word& word) {
    if (word.is("true")) {
        return true;
    }
    if (word.is("false")) {
        return false;
    }
    return std::nullopt;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '"':
            out += "\\\"";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

std::string quotedList(const std::vector<std::string>& texts) {
    if (texts.empty()) {
        return "nothing";
    }
    std::string out;
    for (const std::string& t : texts) {
        out += (out.empty() ? "" : " ") + script::quoted(t);
    }
    return out;
}

std::string written(const Word& word) {
    return word.quoted ? script::quoted(word.text) : word.text;
}

std::string foundFrom(const std::vector<Word>& words, std::size_t first) {
    std::string shown;
    for (std::size_t i = first; i < words.size(); ++i) {
        shown += " " + written(words[i]);
    }
    return shown.empty() ? "found nothing" : "found" + shown;
}

} // namespace desktops::script

namespace desktops {

bool ScriptDesktop::load(const std::string& script, std::string& error) {
    lines_.clear();
    next_ = 0;
    error_.clear();
    std::istringstream in(script);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        script::ScriptLine line{number, {}};
        std::string reason;
        if (!script::splitLine(text, line.words, reason)) {
            error = "script line " + std::to_string(number) + ": expected " + reason;
            return false;
        }
        if (line.words.empty() || (!line.words[0].quoted && line.words[0].text.starts_with('#'))) {
            continue;
        }
        lines_.push_back(std::move(line));
    }
    lastLine_ = number;
    beeps_ = 0;
    return true;
}

bool ScriptDesktop::loadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + file.string();
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return load(content.str(), error);
}

} // namespace desktops
