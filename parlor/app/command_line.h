// Parlor's command line, written by Login as "%s|%d": the caption of Login's window, a '|', and
// the number of lobby processes that were running before this one.
#pragma once

#include "engine/base/base_string.h"

// The text used when the process's command line is not one Login wrote.
constexpr char kDefaultCommandLine[] = "QV游戏登录_1|0";

// The process command line when it is shorter than the default text plus 2 bytes; otherwise
// (a lobby started without Login sees its own program path) the default text.
BaseString ChooseCommandText(const char* commandLine);

// Splits at the first '|': the login window caption (at most 63 bytes and a zero are kept) and
// the number after it, read as atoi does (0 for text that is not a number). A text without '|'
// is read as the default text.
void SplitCommandLine(const char* text, char caption[64], int* number);
