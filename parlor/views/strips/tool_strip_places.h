// Where the tool strip puts its parts and the unread-mail count, in plain numbers, so that the
// suite's main job reads the count back from the very place the strip draws it.
#pragma once

#include <cstdint>

namespace tool_strip {

// The strip's left edge in the hall; its top is the configuration's "pstlb_y" in the normal
// window and "pstls_y" in the small one.
inline constexpr int kStripLeft = 220;
inline constexpr int kStripWidth = 800;
inline constexpr int kStripHeight = 67;
// The unread count on the mail button: one digit at 763, two at 761, "..." at 758; 46 down.
inline constexpr int kMailCountLeft = 763;
inline constexpr int kMailCountTwoDigitsLeft = 761;
inline constexpr int kMailCountManyLeft = 758;
inline constexpr int kMailCountTop = 46;
// In the song face, 12 pixels high, white.
inline constexpr int kMailCountHeight = 12;
inline constexpr uint32_t kMailCountColour = 0xFFFFFFFFu;

}  // namespace tool_strip
