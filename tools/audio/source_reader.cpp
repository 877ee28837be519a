/*
 * Loads a JSON document and hands its fields out one at a time, turning whatever is wrong with
 * them into a SourceError. The typed getters go through child(), which records the key in _known
 * before looking it up, then check the value's type and, for numbers, its range. An absent
 * optional field gives the caller's fallback. finish() compares the object's keys with _known, so
 * it must come after the last getter; called earlier it would reject valid fields.
 */
#include "tools/audio/source_reader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace lastline::audio {

nlohmann::json read_json_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw SourceError(path, "file", "cannot be opened");
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // Line and column are what an editor shows; the parser only counts bytes.
        const std::string& all = text.str();
        std::size_t end = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, all.size());
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < end; ++i) {
            if (all[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw SourceError(path, "json", fmt::format("syntax error at line {}, column {}", line, column));
    }
}

// Keeps only a reference to the JSON value, so the document must outlive the reader.
ObjectReader::ObjectReader(const nlohmann::json& value, std::string file, std::string path)
    : _value(value), _file(std::move(file)), _path(std::move(path)) {
    if (!_value.is_object()) {
        throw SourceError(_file, _path.empty() ? "json" : _path, "must be an object");
    }
}

std::string ObjectReader::field(std::string_view key) const {
    return _path.empty() ? std::string(key) : fmt::format("{}.{}", _path, key);
}

void ObjectReader::fail(std::string_view key, const std::string& problem) const {
    throw SourceError(_file, key.empty() ? _path : field(key), problem);
}

const nlohmann::json* ObjectReader::child(std::string_view key) {
    _known.emplace(key);
    auto it = _value.find(key);
    return it == _value.end() ? nullptr : &*it;
}

double ObjectReader::number(std::string_view key, double fallback, double min, double max) {
    const nlohmann::json* v = child(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->is_number()) {
        fail(key, "must be a number");
    }
    double x = v->get<double>();
    // Written as a negated test so that NaN, which fails both comparisons, is rejected too.
    if (!(x >= min && x <= max)) {
        fail(key, fmt::format("{} is outside {} .. {}", x, min, max));
    }
    return x;
}

double ObjectReader::required_number(std::string_view key, double min, double max) {
    // Checked first because number() would quietly return its fallback for a missing key; the 0.0
    // passed below is therefore never used.
    if (_value.find(key) == _value.end()) {
        fail(key, "is required");
    }
    return number(key, 0.0, min, max);
}

int ObjectReader::integer(std::string_view key, int fallback, int min, int max) {
    const nlohmann::json* v = child(key);
    if (v == nullptr) {
        return fallback;
    }
    // A value written as 3.0 is stored as a float and is rejected here.
    if (!v->is_number_integer()) {
        fail(key, "must be a whole number");
    }
    // Read wide and narrowed only after the range check, so 3000000000 is reported instead of
    // wrapping into an int.
    auto x = v->get<long long>();
    if (x < min || x > max) {
        fail(key, fmt::format("{} is outside {} .. {}", x, min, max));
    }
    return static_cast<int>(x);
}

bool ObjectReader::boolean(std::string_view key, bool fallback) {
    const nlohmann::json* v = child(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->is_boolean()) {
        fail(key, "must be true or false");
    }
    return v->get<bool>();
}

std::string ObjectReader::word(std::string_view key, std::string_view fallback,
                               std::initializer_list<std::string_view> allowed) {
    const nlohmann::json* v = child(key);
    if (v == nullptr) {
        // An empty fallback marks the word as required.
        if (fallback.empty()) {
            fail(key, "is required");
        }
        return std::string(fallback);
    }
    if (!v->is_string()) {
        fail(key, "must be a string");
    }
    auto s = v->get<std::string>();
    std::string choices;
    for (std::string_view a : allowed) {
        if (a == s) {
            return s;
        }
        choices += choices.empty() ? "" : ", ";
        choices += a;
    }
    fail(key, fmt::format("\"{}\" is not one of {}", s, choices));
}

std::optional<std::string> ObjectReader::text(std::string_view key) {
    const nlohmann::json* v = child(key);
    if (v == nullptr) {
        return std::nullopt;
    }
    if (!v->is_string()) {
        fail(key, "must be a string");
    }
    return v->get<std::string>();
}

void ObjectReader::finish() const {
    for (auto it = _value.begin(); it != _value.end(); ++it) {
        if (!_known.contains(it.key())) {
            fail(it.key(), "unknown field");
        }
    }
}

}  // namespace lastline::audio
