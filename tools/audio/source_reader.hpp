// Reads one JSON object of a sound or music source and checks every field once: type, range,
// allowed words, and no field we do not know (a typo must fail the build, not fall back to a
// default that sounds wrong). Problems are thrown as SourceError "<file>: <field>: <problem>".
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lastline::audio {

class SourceError : public std::runtime_error {
public:
    SourceError(const std::string& file, const std::string& field, const std::string& problem)
        : std::runtime_error(file + ": " + field + ": " + problem) {}
};

// Parses a whole file; a syntax error is reported with the field "json".
nlohmann::json read_json_file(const std::string& path);

class ObjectReader {
public:
    // `path` names the object inside the file ("layers[2]"); empty for the document itself.
    ObjectReader(const nlohmann::json& value, std::string file, std::string path);

    double number(std::string_view key, double fallback, double min, double max);
    double required_number(std::string_view key, double min, double max);
    int integer(std::string_view key, int fallback, int min, int max);
    bool boolean(std::string_view key, bool fallback);
    std::string word(std::string_view key, std::string_view fallback, std::initializer_list<std::string_view> allowed);
    std::optional<std::string> text(std::string_view key);
    // The raw child, or null when absent; marks the key as known.
    const nlohmann::json* child(std::string_view key);
    const nlohmann::json& value() const { return _value; }

    std::string field(std::string_view key) const;
    [[noreturn]] void fail(std::string_view key, const std::string& problem) const;
    // Call after reading every field: rejects the first key nobody asked for.
    void finish() const;

    const std::string& file() const { return _file; }
    const std::string& path() const { return _path; }

private:
    const nlohmann::json& _value;
    std::string _file;
    std::string _path;
    std::set<std::string, std::less<>> _known;
};

}  // namespace lastline::audio
