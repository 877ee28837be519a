// The sprite and rig checks: first on small documents that each carry one fault, so a check that stopped
// finding anything would fail here, then over every sprite and rig of the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SpriteRules.hpp"

namespace {
namespace fs = std::filesystem;
using assets_check::checkRigFolder;
using assets_check::checkSvgFile;
using assets_check::checkSvgText;

// The viewBox origin of (-10, -20) is what makes [10, 20] the right pivot in the rig test below;
// change one and the other must follow.
std::string svg(const std::string& body) {
    return R"x(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-10 -20 40 40">)x" + body + "</svg>";
}

// One string lets a test search all findings at once and print them on failure. No findings give
// an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

// Guards against false alarms. It holds near misses of the rules: gradient lengths in percent,
// bare lengths under userSpaceOnUse, and opacity on a path instead of on its group.
TEST(SpriteRules, AcceptsWhatTheRasterizerDraws) {
    const auto found = checkSvgText(
        "ok.svg",
        svg(R"x(<defs><radialGradient id="g" cx="50%" r="50%"><stop offset="0" stop-color="#fff"/></radialGradient>
                   <linearGradient id="u" gradientUnits="userSpaceOnUse" x1="0" x2="30"/></defs>
                   <g transform="translate(2,3)"><path d="M0,0 L10,0 Z" fill="url(#g)" opacity="0.5"/>
                   <rect width="2" height="2"/><circle r="3"/><ellipse rx="2" ry="1"/><line x2="4"/>
                   <polyline points="0,0 1,1"/><polygon points="0,0 1,1 2,0"/></g>)x"));
    EXPECT_TRUE(found.empty()) << joined(found);
}

TEST(SpriteRules, NamesTheFileAndElementOfEachUnsupportedFeature) {
    struct Case {
        std::string body, expected;
    };
    // The raw strings carry the delimiter x because some bodies contain a parenthesis followed by
    // a quote, as in url(#c)", which would end a plain raw string early.
    const Case cases[] = {
        {R"x(<use href="#a"/>)x", "bad.svg: <use>: not drawn"},
        {R"x(<text id="label">hi</text>)x", "bad.svg: <text id=\"label\">: not drawn"},
        {R"x(<image href="a.png"/>)x", "bad.svg: <image>: not drawn"},
        {R"x(<defs><filter id="blur"/></defs>)x", "bad.svg: <filter id=\"blur\">: not drawn"},
        {R"x(<defs><mask id="m"/></defs>)x", "bad.svg: <mask id=\"m\">: not drawn"},
        {R"x(<path d="M0,0" clip-path="url(#c)"/>)x", "bad.svg: <path>: attribute clip-path is ignored"},
        {R"x(<circle r="2" mask="url(#m)"/>)x", "bad.svg: <circle>: attribute mask is ignored"},
        {R"x(<rect width="2" height="2" style="fill:red;filter:url(#f)"/>)x",
         "bad.svg: <rect>: style filter is ignored"},
        {R"x(<g opacity="0.5"><rect width="2" height="2"/></g>)x", "bad.svg: <g>: group opacity is applied per shape"},
        {R"x(<defs><radialGradient id="glow" cx="0.5" r="50%"/></defs>)x",
         "bad.svg: <radialGradient id=\"glow\">: cx=\"0.5\" is read as pixels"},
        {R"x(<defs><linearGradient id="fade" x2="1"/></defs>)x", "bad.svg: <linearGradient id=\"fade\">: x2=\"1\""},
    };
    for (const Case& c : cases) {
        const std::string found = joined(checkSvgText("bad.svg", svg(c.body)));
        // Looks for a part of the text, so the expected strings can stop before the end of the
        // message and other findings for the same body do no harm.
        EXPECT_NE(found.find(c.expected), std::string::npos) << c.body << "\n got: " << found;
    }
    // An empty root element parses and is found, so the check gets as far as the missing viewBox.
    EXPECT_NE(joined(checkSvgText("nobox.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>")).find("no viewBox"),
              std::string::npos);
    // The path is never closed, so the parse fails and that is the only line returned.
    EXPECT_NE(joined(checkSvgText("broken.svg", "<svg><path></svg>")).find("not well-formed"), std::string::npos);
}

// Gives each test a folder of its own on disk, since the rig check reads real files, with one
// valid sprite already in it.
class RigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, which keeps tests of this fixture from sharing a
        // folder.
        dir = fs::temp_directory_path() /
              ("rig_rules_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        write("head.svg", svg("<circle r=\"5\"/>"));
    }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // check reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    fs::path dir;
};

TEST_F(RigFixture, ReportsMissingSpritesPartsAndBadKeys) {
    // Root has no sprite, which is allowed, and head is fully correct. Arm names a parent and a
    // file that do not exist, hand has a pivot that does not fit head.svg, and the hat slot hangs
    // on an unlisted part.
    write("rig.json", R"x({"parts": [
      {"name": "root"},
      {"name": "head", "parent": "root", "sprite": "head.svg", "pivot": [10, 20]},
      {"name": "arm", "parent": "torso", "sprite": "arm.svg", "pivot": [0, 0]},
      {"name": "hand", "parent": "root", "sprite": "head.svg", "pivot": [1, 2]}],
    "slots": {"hat": {"part": "hat_holder", "position": [0, 1]}}})x");
    // The clip is 1 long. Its rotation keys run 0, 0.5, 0.2, so the third goes backwards; the
    // position track has a single number where two are needed and a key at 2, past the end. The
    // last track animates head's rotation a second time.
    write("anims.json", R"x({"default": "run", "states": {"move": {"length": 1, "loop": true, "tracks": [
      {"part": "head", "property": "rotation", "keys": [[0, 5], [0.5, 1], [0.2, 0]]},
      {"part": "tail", "property": "rotation", "keys": [[0, 5]]},
      {"part": "head", "property": "sprite", "keys": [[0, "head_bite.svg"]]},
      {"part": "head", "property": "position", "interpolation": "cubic", "keys": [[0, 1], [2, [0, 0]]]},
      {"part": "head", "property": "glow", "keys": [[0, 1]]},
      {"part": "head", "property": "rotation", "keys": [[0, 1]]}]}}})x");
    // With the folder as its own root, the findings start with the bare names rig.json and
    // anims.json.
    const std::string found = joined(checkRigFolder(dir, dir));
    for (const char* expected : {
             "rig.json: parts.arm: parent \"torso\" is not a part listed before it",
             "rig.json: parts.arm: sprite arm.svg does not exist",
             "rig.json: parts.hand: pivot is not the origin of head.svg's viewBox",
             "rig.json: slots.hat: part \"hat_holder\" is not in the rig",
             "anims.json: default: no state \"run\"",
             "anims.json: states.move: head.rotation: key times go backwards",
             "anims.json: states.move: tail.rotation: part \"tail\" is not in the rig",
             "anims.json: states.move: head.sprite: sprite \"head_bite.svg\" does not exist",
             "anims.json: states.move: head.position: unknown interpolation \"cubic\"",
             "anims.json: states.move: head.position: value 1 has the wrong shape",
             "anims.json: states.move: head.position: key time 2.000000 outside the clip",
             "anims.json: states.move: head.glow: unknown property",
             "anims.json: states.move: head.rotation: a second track on the same property",
         })
        EXPECT_NE(found.find(expected), std::string::npos) << "missing: " << expected << "\n got:\n" << found;
    // The colon matters: only findings about the rig part itself contain "parts.head:", while
    // those about its tracks read "head.rotation" and the like. This shows that the correct part
    // draws no finding among the faulty ones.
    EXPECT_EQ(found.find("parts.head:"), std::string::npos) << found;
}

// Every SVG under the source assets folder, and every rig with its clips.
TEST(SourceAssets, EverySpriteAndRigIsDrawable) {
    const fs::path root = fs::path(LASTLINE_SOURCE_DIR) / "assets";
    // Fatal on purpose: the directory iterator below throws when the folder does not exist.
    ASSERT_TRUE(fs::is_directory(root)) << root;
    std::vector<std::string> found;
    // Counted apart from the findings, because a scan that met no files would also leave the list
    // empty.
    size_t svgs = 0, rigs = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        if (entry.path().extension() == ".svg") {
            ++svgs;
            for (auto& line : checkSvgFile(entry.path(), root))
                found.push_back(std::move(line));
        } else if (entry.path().filename() == "rig.json") {
            ++rigs;
            // The check takes the folder, not the file, and reads the anims.json beside the rig
            // itself, so clips need no branch here.
            for (auto& line : checkRigFolder(entry.path().parent_path(), root))
                found.push_back(std::move(line));
        }
    }
    // Not fatal, so the two counts below are still tested when there are problems.
    EXPECT_TRUE(found.empty()) << found.size() << " problems:\n" << joined(found);
    // The characters ship as rigs; an empty scan would pass everything above without looking at anything.
    EXPECT_GT(svgs, 0u);
    EXPECT_GT(rigs, 0u);
}

}  // namespace
