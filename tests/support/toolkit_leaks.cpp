// Debian 12's fontconfig loses two small blocks while it parses its configuration files, once
// per process; nothing of ours can free them. LeakSanitizer asks the program for these
// suppressions (the hook must live in the executable, not in a library); every test program
// that may draw text links this file.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
