// Adds a text to a panel at its place, size and colour: every panel of the match hall lays out
// its texts this way.
#pragma once

#include "engine/elements/container.h"
#include "engine/visuals/text.h"

void AddPanelText(NEngine::CDxContainer& panel, NEngine::CDxText& text, float x, float y, float width, float height,
                  DWORD colour);
