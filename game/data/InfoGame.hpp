// The game's name, links and contact texts for one platform; the data manager picks the android one.
#pragma once

#include <string>

#include "game/core/TheEnumManager.hpp"

struct InfoGame {
    TheEnumManager::PLATFROM ePlatform = TheEnumManager::PLATFROM::android;
    std::string NAME_GAME;
    std::string strLinkMoreGame;
    std::string strLinkLike;
    std::string strFacebook;
    std::string sprLogoPNG;  // resource path of the logo shown by the about popup
    std::string strAddress;
    std::string strEmailReport;  // where bug reports go
    std::string strEmailUser;
};
