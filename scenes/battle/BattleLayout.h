#pragma once

// The battle scene's authored numbers and colours, for every file of the scene.
#include "platform/Math.h"

namespace battlescene {

// [SECTION] Authored numbers. World units: the camera shows 10 units of height, 17.8 of width.
inline constexpr float CameraSize = 5;
inline constexpr float ViewWidth = 2 * CameraSize * 16 / 9;
// The room is painted this far past every edge of the view, more than the camera shake ever moves
// (its force times 21 steps), so a shake never shows an unpainted edge.
inline constexpr float ShakeReach = 1;
inline constexpr float PaintWidth = ViewWidth + 2 * ShakeReach;
inline constexpr float WallBottom = 1.9f;  // where the back wall meets the floor
inline constexpr int BackOrder = -40;      // the room lies under everything
inline constexpr int DetailCanvasOrder = 20;  // a unit's details open over the battle's overlay
inline constexpr float CardScale = 1.25f;  // battle cards are drawn larger than the shop's

inline const platform::Color WallColor = platform::Color::FromRgba(0x3a2820ff);
inline const platform::Color WallPlank = platform::Color::FromRgba(0x2e1f19ff);
inline const platform::Color BeamColor = platform::Color::FromRgba(0x22160fff);
inline const platform::Color FloorColor = platform::Color::FromRgba(0x6e4a2cff);
inline const platform::Color FloorSeam = platform::Color::FromRgba(0x52361fff);
inline const platform::Color FloorLight = platform::Color::FromRgba(0x7d5533ff);
inline const platform::Color RugBorder = platform::Color::FromRgba(0xc9a15aff);
inline const platform::Color RugColor = platform::Color::FromRgba(0x7a2a2aff);
inline const platform::Color AllySide = platform::Color::FromRgba(0x3d6fb840);
inline const platform::Color EnemySide = platform::Color::FromRgba(0xc0404040);
inline const platform::Color CandleGlow = platform::Color::FromRgba(0xffb84a40);
inline const platform::Color AuraGlow = platform::Color::FromRgba(0xffd86a90);
inline const platform::Color AuraRing = platform::Color::FromRgba(0xffd86ad0);
inline const platform::Color FooterShade = platform::Color::FromRgba(0x0000004c);

// [SECTION] The overlay. The bars' cells: ten trophies 120 wide from the left end; hearts 148 wide,
// the first centred at 103. The bars are drawn smaller than that by their scale.
inline constexpr int OverlayOrder = 10;
inline constexpr int MenuOrder = 20;  // the menu and its panels lie over the overlay
inline constexpr float TrophyCell = 120;
inline constexpr int TrophyCells = 10;
inline constexpr float HeartStep = 148;
inline constexpr float FirstHeart = 103;
inline constexpr int Hearts = 5;
inline constexpr float TrophyBarScale = 0.62f;
inline constexpr float HeartBarScale = 0.8f;
inline constexpr float BarHeight = 96;
inline constexpr float BannerDepth = 102;  // the name banners reach this far down from the top
inline const platform::Color TrophyTrack = platform::Color::FromRgba(0x1a120eff);
inline const platform::Color TrophyFill = platform::Color::FromRgba(0xe0a526ff);
inline const platform::Color HeartFill = platform::Color::FromRgba(0xd2384aff);
inline const platform::Color VictoryRibbon = platform::Color::FromRgba(0x3f8a4aff);
inline const platform::Color DefeatRibbon = platform::Color::FromRgba(0x9a2e34ff);
inline const platform::Color DrawRibbon = platform::Color::FromRgba(0x5b5f74ff);

}  // namespace battlescene
