#pragma once

#include "platform/Engine.h"

// The battle's detail card, opened by a long press on a unit, on a canvas of its own over the
// battle's overlay. The card is made on the first such press. Part of the battle's look.
void BuildBattleDetail(int canvasOrder);
