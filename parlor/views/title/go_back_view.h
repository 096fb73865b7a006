// The title bar's back command.
#pragma once

// From a game room, leaves the room first; otherwise moves the hall one view level up (4 or 16
// to 4, 8 or 32 to 8, any other to 0): the leave-game dialog hides and the hall and the room
// leave the old mode and enter the new one. Returns false.
bool GoBackView();
// The level above a view mode.
unsigned char ViewLevelAbove(unsigned char viewMode);
// The banner's back button: from a game room, leaves the room; otherwise moves the hall from a
// list back to the view it was opened from (4 or 8 to 2, 16 to 4, 32 to 8, any other to 0).
void BannerBackView();
// The view a list's back button returns to.
unsigned char ViewBehindList(unsigned char viewMode);
