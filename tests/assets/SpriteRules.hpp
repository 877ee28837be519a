// Checks on the authored sprites and their rigs, shared by the asset test:
//  - an SVG may use only what SDL2_image's rasterizer draws (it silently drops the rest), and
//  - every sprite a rig or a clip names exists, every part a clip animates is in its rig.
// Each finding is one line "<file>: <element or field>: <problem>".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assets_check {

// Findings for one SVG document given as text; `name` prefixes each line.
std::vector<std::string> checkSvgText(const std::string& name, const std::string& text);
std::vector<std::string> checkSvgFile(const std::filesystem::path& file, const std::filesystem::path& root);

// Findings for one rig.json and the anims.json beside it (when present).
std::vector<std::string> checkRigFolder(const std::filesystem::path& folder, const std::filesystem::path& root);

}  // namespace assets_check
