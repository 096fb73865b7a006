// libsecret's functions and the GLib ones used with them, opened when data protection first asks
// the desktop's secret service, so that a program that seals nothing never loads libsecret, GIO,
// GObject and GLib.
#pragma once

#include <gio/gio.h>
#include <libsecret/secret.h>

namespace qvwin::detail {

// GIO, GObject and GLib come with libsecret (it needs them), so their functions are looked up
// through it. The members drop the "secret_" and "g_" prefixes, which the library's own
// declarations keep.
struct SecretServiceLibrary {
  decltype(&::secret_password_lookup_sync) password_lookup_sync;
  decltype(&::secret_password_store_sync) password_store_sync;
  decltype(&::secret_password_free) password_free;
  decltype(&::g_bus_get_sync) bus_get_sync;
  decltype(&::g_dbus_connection_new_for_address_sync) dbus_connection_new_for_address_sync;
  decltype(&::g_dbus_connection_call_sync) dbus_connection_call_sync;
  decltype(&::g_dbus_connection_close_sync) dbus_connection_close_sync;
  decltype(&::g_dbus_connection_set_exit_on_close) dbus_connection_set_exit_on_close;
  decltype(&::g_cancellable_new) cancellable_new;
  decltype(&::g_cancellable_cancel) cancellable_cancel;
  decltype(&::g_cancellable_is_cancelled) cancellable_is_cancelled;
  decltype(&::g_object_unref) object_unref;
  decltype(&::g_variant_new) variant_new;
  decltype(&::g_variant_get) variant_get;
  decltype(&::g_variant_unref) variant_unref;
  decltype(&::g_clear_error) clear_error;
};

// libsecret, loaded on the first call from any thread; null when it cannot be loaded (the reason
// is written to the standard error once), which counts as no secret service.
const SecretServiceLibrary* LoadedSecretService();

}  // namespace qvwin::detail
