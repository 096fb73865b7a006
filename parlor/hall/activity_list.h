// Readers of the activity list (activity.xml), for the activity strip, which parses its own copy:
// root / "RELEASE" / "MaxInfo" holds one child per item (picture for screen mode 1 in its first
// attribute, the match it opens in MatchIdCount's first child), "MinInfo" the pictures for
// screen mode 2. An item index past the children really there reads as empty text or 0.
#pragma once

class TiXmlElement;

// The first attribute's value of MaxInfo child i; "" when there is none.
const char* GetActivityMaxInfo(const TiXmlElement* root, int i);
// The same under MinInfo.
const char* GetActivityMinInfo(const TiXmlElement* root, int i);
// The first attribute of the first child of MatchIdCount of MaxInfo child i, read as atoi does;
// 0 when there is none.
int GetActivityMatchId(const TiXmlElement* root, int i);
