/*
 * Loads libsecret once per process and fills a single SecretServiceLibrary table with its
 * functions and the GLib, GObject and GIO ones reached through it. Callers get the table's address
 * only while the library reports it as loaded, and null otherwise, which the data protection code
 * treats as no secret service.
 */
#include "platform/win32/security/secret_service_library.h"

#include "platform/win32/kernel/processes/system_library.h"

namespace qvwin::detail {

const SecretServiceLibrary* LoadedSecretService() {
  // The table lives as long as the process; each pair below ties a symbol name to the table slot
  // that receives its function pointer.
  static SecretServiceLibrary secret{};
  // Never destroyed, as libcurl's: a thread may still be opening it while the program ends.
  static SystemLibrary& library = *new SystemLibrary(
      "libsecret-1.so.0",
      {
          {"secret_password_lookup_sync", &secret.password_lookup_sync},
          {"secret_password_store_sync", &secret.password_store_sync},
          {"secret_password_free", &secret.password_free},
          {"g_bus_get_sync", &secret.bus_get_sync},
          {"g_dbus_connection_new_for_address_sync", &secret.dbus_connection_new_for_address_sync},
          {"g_dbus_connection_call_sync", &secret.dbus_connection_call_sync},
          {"g_dbus_connection_close_sync", &secret.dbus_connection_close_sync},
          {"g_dbus_connection_set_exit_on_close", &secret.dbus_connection_set_exit_on_close},
          {"g_cancellable_new", &secret.cancellable_new},
          {"g_cancellable_cancel", &secret.cancellable_cancel},
          {"g_cancellable_is_cancelled", &secret.cancellable_is_cancelled},
          {"g_object_unref", &secret.object_unref},
          {"g_variant_new", &secret.variant_new},
          {"g_variant_get", &secret.variant_get},
          {"g_variant_unref", &secret.variant_unref},
          {"g_clear_error", &secret.clear_error},
      },
      "no secret service is used");
  // Load is asked on every call, not only the first, so whether the table is handed out follows
  // its answer each time.
  return library.Load() ? &secret : nullptr;
}

}  // namespace qvwin::detail
