// How a title bar's tool buttons are dressed and how they answer the mouse. The lobby's and the
// match hall's buttons are one class; what differs between the two title bars is given here.
#pragma once

// Tool rows of a title bar: one frame folder per row.
constexpr int kToolRows = 6;

struct SToolButtonStyle {
  // The button's background, three cells (normal, hover, pressed).
  const char* effectPicture;
  // The labels of all rows in one row of labelCells cells; a button shows the cell of its row.
  const char* labelPicture;
  int labelCells;
  // The hover animation's frames ("1.png", "2.png", ...) of each tool row.
  const char* frameFolders[kToolRows];
  // The frame interval of command 104's endless animation.
  int interval104;
  // The hover animation shows its first frame at once.
  bool hoverShowsFirst;
  // The command goes on the press (showing the animation's last frame) rather than on the click
  // (leaving the animation as it runs).
  bool commandOnPress;
  // The animation, when it completes, stays on its frame before the end.
  bool holdOnComplete;
};

// The lobby's title bar ("QV\tool\...").
const SToolButtonStyle& LobbyToolStyle();
// The match hall's title bar ("circus\tool\...").
const SToolButtonStyle& MatchHallToolStyle();
