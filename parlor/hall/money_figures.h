// Where the hall shows the player's money and second currency, and the digit strips it draws them
// with. Plain numbers, so that the suite's main job reads the shown figures back from the very
// places the hall lays them out at.
#pragma once

namespace hall_figures {

struct DigitStrip {
  const char* path;  // cells stacked in rows: the digits 0 to 9, then the separator
  int rows;
  int slots;  // digit places, the figure set against the right end
};

struct FigureAt {
  int x, y;
};

inline constexpr DigitStrip kMoneyStrip{"QV\\userinfo\\Gold.png", 11, 10};
inline constexpr DigitStrip kSecondMoneyStrip{"QV\\userinfo\\QVGold.png", 11, 6};

// Index 0 the normal window, 1 the small one (screen modes 1 and 2).
inline constexpr FigureAt kMoneyAt[2] = {{75, 170}, {75, 125}};
inline constexpr FigureAt kSecondMoneyAt[2] = {{75, 145}, {75, 104}};

}  // namespace hall_figures
