/*
 * Gives the two title bars' button dressings as function-local statics, so each is built once on
 * first call and its reference stays valid for as long as a button points at it.
 */
#include "toolbar/tool_style.h"

const SToolButtonStyle& LobbyToolStyle() {
  // The lobby uses seven label cells, an interval of 104 for command 104's animation, and all
  // three mouse behaviours. Its frame folders follow the rows in the order 3, 6, 1, 4, 8, 2.
  static const SToolButtonStyle style = {"QV\\tool\\effect.png",
                                         "QV\\tool\\depict.png",
                                         7,
                                         {"QV\\tool\\3", "QV\\tool\\6", "QV\\tool\\1", "QV\\tool\\4", "QV\\tool\\8",
                                          "QV\\tool\\2"},
                                         104,
                                         true,
                                         true,
                                         true};
  return style;
}

const SToolButtonStyle& MatchHallToolStyle() {
  // The match hall uses six label cells, an interval of 120, and none of the three behaviours: the
  // hover animation does not start on its first frame, and the command goes on the click.
  static const SToolButtonStyle style = {"circus\\tool\\effect.png",
                                         "circus\\tool\\depict.png",
                                         6,
                                         {"circus\\tool\\3", "circus\\tool\\6", "circus\\tool\\4", "circus\\tool\\8",
                                          "circus\\tool\\2", "circus\\tool\\7"},
                                         120,
                                         false,
                                         false,
                                         false};
  return style;
}
