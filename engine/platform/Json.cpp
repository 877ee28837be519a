/*
 * Turns JSON text into checked data. A scan of the raw text bounds the nesting, nlohmann's parser
 * then runs with its exceptions turned into a log line and an empty result, and JsonReader walks
 * the parsed objects. Lookups go through Find, which settles whether the field is there; the
 * caller then checks the value's type. Readers derived from one root share a State, so a failure
 * in a nested reader also makes the root's ok() false. Errors collect instead of stopping the
 * load, so one pass can report several.
 */
#include "engine/platform/Json.hpp"

#include "engine/platform/Files.hpp"
#include "engine/platform/Log.hpp"

namespace engine {

// Works on raw characters and leaves mismatched brackets to the parser. The text [{"a":"]["}]
// gives 2, as the brackets inside the string are skipped.
int JsonNestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash shields exactly one character: \" stays inside the string, while in \\"
            // the second backslash is used up and the quote closes it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return deepest;
                }
                break;
            case ']':
            case '}':
                // Clamped at zero so that stray closers cannot hide later depth: ]]][[ counts 2.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view fileForErrors, int maxDepth) {
    // Must come before the parse, which recurses. With maxDepth 64, a depth of 64 is parsed and 65
    // is refused.
    if (JsonNestingDepth(text, maxDepth) > maxDepth) {
        Log("Resources").error("{}: nested deeper than {} levels", fileForErrors, maxDepth);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // The library's message starts with its own "[json.exception.parse_error.101] " tag; the rest names
        // the line and column, which is what an author needs.
        std::string_view what = e.what();
        // Cut only when the tag opens the message, as "] " may also occur in the text itself.
        if (size_t close = what.find("] "); what.starts_with("[json.exception") && close != std::string_view::npos)
            what.remove_prefix(close + 2);
        Log("Resources").error("{}: malformed JSON: {}", fileForErrors, what);
        return std::nullopt;
    }
}

std::optional<nlohmann::json> LoadJsonAsset(std::string_view resourcePath) {
    std::string file = std::string(resourcePath) + ".json";
    std::optional<std::string> text = ReadAsset(file);
    if (!text) return std::nullopt;
    return ParseJson(*text, file);
}

// Keeps only the address of the node, so the document must outlive this reader and those derived
// from it.
JsonReader::JsonReader(const nlohmann::json& node, std::string file, std::string module)
    : _node(&node), _state(std::make_shared<State>(State{std::move(file), std::move(module), {}})) {}

JsonReader::JsonReader(const nlohmann::json& node, std::shared_ptr<State> state, std::string path)
    : _node(&node), _state(std::move(state)), _path(std::move(path)) {}

std::string JsonReader::FieldName(std::string_view field) const {
    if (_path.empty()) return std::string(field);
    std::string name = _path;
    name += '.';
    name.append(field);
    return name;
}

void JsonReader::Fail(std::string_view field, std::string_view problem) {
    std::string line = _state->file + ": " + std::string(field) + ": " + std::string(problem);
    Log(_state->module).error("{}", line);
    _state->errors.push_back(std::move(line));
}

// An absent field is reported only when required. A field holding JSON null counts as present and
// goes on to the caller's type check.
const nlohmann::json* JsonReader::Find(const char* field, bool required) {
    if (!_node->is_object()) {
        // Report the container once, not every field read from it.
        if (required) Fail(_path.empty() ? std::string("(top level)") : _path, "expected an object");
        return nullptr;
    }
    auto it = _node->find(field);
    if (it == _node->end()) {
        if (required) Fail(FieldName(field), "missing");
        return nullptr;
    }
    return &*it;
}

std::optional<JsonReader> JsonReader::Object(const char* field, bool required) {
    const nlohmann::json* j = Find(field, required);
    if (!j) return std::nullopt;
    // A present value of the wrong type is an error even for an optional field.
    if (!j->is_object()) {
        Fail(FieldName(field), "expected an object");
        return std::nullopt;
    }
    return JsonReader(*j, _state, FieldName(field));
}

std::vector<JsonReader> JsonReader::Array(const char* field, bool required) {
    std::vector<JsonReader> out;
    const nlohmann::json* j = Find(field, required);
    if (!j) return out;
    std::string name = FieldName(field);
    if (!j->is_array()) {
        Fail(name, "expected a list");
        return out;
    }
    if (j->size() > kMaxJsonListLength) {
        Fail(name, "more than " + std::to_string(kMaxJsonListLength) + " entries");
        return out;
    }
    out.reserve(j->size());
    // Names keep the index in the JSON list: if entry 1 of 3 is a number, the result holds two
    // readers, named [0] and [2].
    for (size_t i = 0; i < j->size(); ++i) {
        std::string element = name + "[" + std::to_string(i) + "]";
        if (!(*j)[i].is_object())
            Fail(element, "expected an object");
        else
            out.push_back(JsonReader((*j)[i], _state, element));
    }
    return out;
}

}  // namespace engine
