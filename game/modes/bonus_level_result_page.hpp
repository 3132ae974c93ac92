#pragma once
// The bonus level's result page is one of the screens.

#include "game/screens/bonus_level_result_page.hpp"
