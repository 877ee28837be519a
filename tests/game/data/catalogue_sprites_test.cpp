// Every sprite the authored data names must exist: a wrong path shows as an empty slot in the armory or a popup,
// which no other test would notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void CollectSpritePaths(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.rfind("sprites/", 0) == 0) out.push_back(s);
    } else if (j.is_structured()) {
        for (const auto& v : j)
            CollectSpritePaths(v, out);
    }
}

TEST(CatalogueSprites, EverySpritePathInTheDataFilesExists) {
    const fs::path assets = fs::path(LASTLINE_SOURCE_DIR) / "assets";
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets / "Data")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << entry.path();
        std::vector<std::string> paths;
        CollectSpritePaths(j, paths);
        for (const std::string& p : paths) {
            ++checked;
            const bool found = fs::exists(assets / (p + ".svg")) || fs::exists(assets / (p + ".png"));
            EXPECT_TRUE(found) << entry.path().filename().string() << ": " << p << " has no .svg or .png";
        }
    }
    EXPECT_GT(checked, 20);  // the catalogue names its icons; finding none means the scan itself broke
}

}  // namespace
