// What Engine does when a process loads and unloads it.
namespace {
struct LibraryEntry {
  LibraryEntry() {}
  ~LibraryEntry() {}
} g_libraryEntry;
}  // namespace
