#pragma once

// Payload of SHOW_LIKE_EFFECT: which effect to play and where (global screen position of the
// liked member's tile centre).
struct OrvelLikeEffectInfo
{
    int type = 0; // 1 trophy, 2 love, 3 fairyStick, 4 car, 5 great, 6 thumbs
    int x = 0;
    int y = 0;
};
