#pragma once

// The shop scene's authored numbers and colours, for every file of the scene.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "scenes/Palette.h"

namespace shopscene {

// [SECTION] Authored numbers. World units: the camera shows 10 units of height, 72 pixels each.
inline constexpr float NotEnoughTime = 1.5f;
inline constexpr float CameraSize = 5;

inline constexpr int TeamCells = 5;
inline constexpr int UnitOffers = 3;
inline constexpr int BoosterOffers = 2;
inline constexpr float CellSpacing = 1.9f;
// A thing sits with its middle on its slot, so the drop circle is centred there too.
inline constexpr float DropOffsetY = 0;
inline const platform::Vec3 TeamRowAt{-6.8f, 2.0f};
inline const platform::Vec3 UnitShopRowAt{-6.8f, -1.7f};
inline const platform::Vec3 BoosterShopRowAt{-0.6f, -1.7f};
inline const platform::Vec3 BinAt{3.1f, 2.0f};
inline const platform::Vec3 FreezerAt{3.1f, -1.7f};

// The pictures of the tier pop-up, one per rise of the content's tier schedule: the tier symbol.
inline const std::vector<std::string> TierPictures{"⭐", "⭐", "⭐", "⭐", "⭐"};

// The card's parts stand on its foot; lowering them by this much puts the card's middle on the
// thing's own position, where the pointer holds it and where its slot is.
inline constexpr float CardDrop = 0.42f;
inline const platform::Vec2 CellSize{1.8f, 2.06f};
inline const platform::Vec2 PressSize{1.74f, 2.0f};
inline const platform::Vec2 SingleSlotSize{1.5f, 1.9f};  // the bin and the freezer
// The right-hand column: a unit's detail card over its booster's pop-up.
// The booster pop-up lies under the card: alone for a booster offer, covered (and told on the card)
// for a unit that carries one.
inline const platform::Vec3 DetailAt{1100, 338};
inline const platform::Vec2 DetailSize{320, 456};
inline constexpr int DetailOrder = 12;
inline constexpr int CoachOrder = 1;  // over the shop's screen, under its menus
inline constexpr int ConfirmOrder = 15;
inline constexpr int DetailCanvasOrder = 25;  // over the menu button, under the run summary
inline constexpr int LiftOrder = 50;  // a held thing draws over everything else on the table
inline constexpr float HeldLift = 0.9f;  // a held thing rides above the finger that holds it
inline constexpr int MarkerOrder = 80;
inline constexpr int HoverOrder = 40;  // over the cards at rest, under the held one
inline constexpr int RunSummaryOrder = 30;  // over the menu, which it replaces when the run is abandoned
inline constexpr int RunMenuOrder = 20;

// [SECTION] Colours.
inline const platform::Color TableColor = platform::Color::FromRgba(0x6a4226ff);
inline const platform::Color PlankSeam = platform::Color::FromRgba(0x3e2412ff);
inline const platform::Color PlankShine = platform::Color::FromRgba(0xffffff0c);
inline const platform::Color TableShade = platform::Color::FromRgba(0x00000060);
inline const platform::Color BoardColor = platform::Color::FromRgba(0x2a180cd8);
inline const platform::Color BoardRim = platform::Color::FromRgba(0xa8773cff);
inline const platform::Color CellColor = platform::Color::FromRgba(0x00000048);
inline const platform::Color BoosterCellColor = platform::Color::FromRgba(0x2c124060);
inline const platform::Color PlateColor = platform::Color::FromRgba(0x1a0e06c0);
inline const platform::Color BoosterPlate = platform::Color::FromRgba(0x6a3f8cff);
inline const platform::Color BoosterPlateRim = platform::Color::FromRgba(0xc9a0f0ff);
inline const platform::Color NamePlate = platform::Color::FromRgba(0x1c110acc);
inline const platform::Color FrostColor = platform::Color::FromRgba(0x9fd8ff70);
inline const platform::Color FrostRim = platform::Color::FromRgba(0xd8f2ffd0);
inline const platform::Color AuraGlow = platform::Color::FromRgba(0xffd86aa0);
inline const platform::Color TooDearColor = platform::Color::FromRgba(0xff6b5aff);
inline const platform::Color TooDearFace = platform::Color::FromRgba(0x5a4a40ff);
inline const platform::Color CoachColor = platform::Color::FromRgba(0x1e130cff);
inline const platform::Color HoverColor = platform::Color::FromRgba(0xfff0b050);
inline const platform::Color HeaderColor = platform::Color::FromRgba(0x24150cf4);
inline const platform::Color UnfreezeColor = platform::Color::FromRgba(0xc8642aff);
inline const platform::Color SellColor = platform::Color::FromRgba(0xa8782aff);

}  // namespace shopscene
