// Debian 12's fontconfig loses two small blocks while it parses its configuration files, once
// per process; with a display, SDL's X11 driver opens the session bus (screen saver, input
// method) through libdbus, whose connection keeps a block SDL never frees; and OpenSSL, set up by
// libcurl on the thread that prepares it, loses a block of that thread's state once the thread
// has ended. Nothing of ours can free them. LeakSanitizer asks the program for these
// suppressions (the hook must live in the executable, not in a library); every test program that
// may draw text links this file.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libcrypto.so\n";
}
