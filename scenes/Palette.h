#pragma once

// The colours more than one scene uses: a warm tavern of dark stained wood, brass rims and
// parchment text. A colour only one scene uses lives with that scene's layout.
#include "platform/Math.h"

namespace palette {

using platform::Color;

// [SECTION] Text.
inline constexpr Color TextColor = Color::FromRgba(0xf4ecd8ff);  // parchment
inline constexpr Color MutedTextColor = Color::FromRgba(0xc9b79aff);
inline constexpr Color Muted = Color::FromRgba(0xcbb89aff);  // captions on the framed panels
inline constexpr Color TitleColor = Color::FromRgba(0xf2c256ff);
inline constexpr Color Gold = Color::FromRgba(0xf2c94cff);  // tiers, experience, highlights
inline constexpr Color PriceColor = Color::FromRgba(0xffe07aff);

// [SECTION] Panels and buttons on the screen.
inline constexpr Color PanelColor = Color::FromRgba(0x2a1b12ff);  // opaque: nothing under a panel shows through it
inline constexpr Color PopUpColor = Color::FromRgba(0x2a1b12ff);
inline constexpr Color ButtonColor = Color::FromRgba(0x8c4f26ff);
inline constexpr Color RimColor = Color::FromRgba(0xd4a24cff);
inline constexpr Color HighlightColor = Color::FromRgba(0xffffff16);
inline constexpr Color GoodColor = Color::FromRgba(0x3f8a3aff);
inline constexpr Color CoolColor = Color::FromRgba(0x2f6d9aff);
inline constexpr Color WarnColor = Color::FromRgba(0xb8322aff);

// [SECTION] The framed panels of the battle and of a run's end.
inline constexpr Color FrameRim = Color::FromRgba(0xc9a15aff);
inline constexpr Color Card = Color::FromRgba(0x2a1d18f2);
inline constexpr Color CardInner = Color::FromRgba(0x3a2a22ff);
inline constexpr Color ToggleColor = Color::FromRgba(0x6b4226ff);
inline constexpr Color ContinueColor = Color::FromRgba(0x3f8a4aff);
inline constexpr Color LifeColor = Color::FromRgba(0xb8343cff);
inline constexpr Color CoinColor = Color::FromRgba(0xc78a1eff);

// [SECTION] Shades laid over what is under them.
inline constexpr Color ShadowColor = Color::FromRgba(0x00000070);
inline constexpr Color Shade = Color::FromRgba(0x00000066);  // under a picture or a readout
inline constexpr Color Veil = Color::FromRgba(0x000000a0);   // over the screen behind a question
inline constexpr Color Dim = Color::FromRgba(0x0c0808b0);    // over the screen behind a framed panel

}  // namespace palette
