// A system library the platform opens on first use instead of linking it, so that a program that
// never makes the calls does not pay for loading it (and everything it needs) at each start.
//
// The library is opened by its soname (RTLD_NOW | RTLD_LOCAL) once, by whichever thread asks
// first, and its functions are looked up into the caller's table of function pointers. It is all
// or nothing: a library that cannot be opened, or that lacks one of the functions, counts as
// absent and fills no slot; error() then holds the dynamic loader's text, which is also written
// once to the standard error with what the program goes without, when the caller names it.
// An opened library stays loaded for the process's life (its own state may outlive any caller).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace qvwin::detail {

class SystemLibrary {
 public:
  // One function to look up, and the slot of the caller's table that receives it.
  class Function {
   public:
    template <class Pointer>
    Function(const char* name, Pointer* slot) : name_(name), slot_(slot), assign_(&Assign<Pointer>) {}

   private:
    friend class SystemLibrary;
    template <class Pointer>
    static void Assign(void* slot, void* address) {
      *static_cast<Pointer*>(slot) = reinterpret_cast<Pointer>(address);
    }

    const char* name_;
    void* slot_;
    void (*assign_)(void* slot, void* address);
  };

  // withoutIt: what fails when the library is absent ("URL requests fail"), for the report.
  SystemLibrary(const char* soname, std::initializer_list<Function> functions, const char* withoutIt = nullptr);
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  // Opens the library and fills the table on the first call; true when every function is there.
  // Safe from any thread; later calls only report the first one's outcome.
  bool Load();
  // Why Load failed (the loader's text); empty after a success or before the first Load.
  const std::string& error() const { return error_; }

 private:
  void Open();

  const char* soname_;
  std::vector<Function> functions_;
  const char* withoutIt_;
  std::once_flag once_;
  bool loaded_ = false;
  std::string error_;
};

}  // namespace qvwin::detail
