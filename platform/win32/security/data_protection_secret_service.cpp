#include "platform/win32/security/data_protection_secret_service.h"

#include <gio/gio.h>
#include <libsecret/secret.h>
#include <openssl/crypto.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace qvwin::detail {

namespace {

constexpr char kServiceName[] = "org.freedesktop.secrets";
constexpr char kPurpose[] = "qv-protection-key";
constexpr char kLabel[] = "QV data protection key";
// The whole exchange (bus, probe, look-up, store) gets this long, then it is cancelled.
constexpr auto kServiceBound = std::chrono::seconds(3);
constexpr int kProbeMs = 2000;

const SecretSchema* KeySchema() {
  static const SecretSchema schema = [] {
    SecretSchema made{};
    made.name = "org.qv.ProtectionKey";
    made.flags = SECRET_SCHEMA_NONE;
    made.attributes[0].name = "purpose";
    made.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    return made;
  }();
  return &schema;
}

// The session bus the desktop names, or empty: where none is named, none is launched.
std::string SessionBusAddress() {
  const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (named && *named) return named;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || *runtime != '/') return std::string();
  const std::string socket = std::string(runtime) + "/bus";
  struct stat info {};
  if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return std::string();
  return "unix:path=" + socket;
}

// Whether a program owns the service's name on the bus: asking the name's owner starts none.
bool ServiceRuns(const std::string& address, GCancellable* cancellable) {
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable, &error);
  if (!bus) {
    g_clear_error(&error);
    return false;
  }
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner",
                                                g_variant_new("(s)", kServiceName), G_VARIANT_TYPE("(b)"),
                                                G_DBUS_CALL_FLAGS_NONE, kProbeMs, cancellable, &error);
  gboolean owned = FALSE;
  if (reply) {
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
  }
  g_clear_error(&error);
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  return owned;
}

bool FromHex(const char* text, unsigned char key[kProtectionKeyBytes]) {
  if (!text || std::strlen(text) != 2 * kProtectionKeyBytes) return false;
  for (size_t i = 0; i < kProtectionKeyBytes; ++i) {
    const int high = g_ascii_xdigit_value(text[2 * i]), low = g_ascii_xdigit_value(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    key[i] = static_cast<unsigned char>(high << 4 | low);
  }
  return true;
}

// The stored key: kKey, kNoKey (none, or not a key), or kNoService when the look-up failed.
SecretServiceAnswer LookUp(GCancellable* cancellable, unsigned char key[kProtectionKeyBytes]) {
  GError* error = nullptr;
  gchar* text = secret_password_lookup_sync(KeySchema(), cancellable, &error, "purpose", kPurpose, nullptr);
  if (error) {
    g_clear_error(&error);
    return SecretServiceAnswer::kNoService;
  }
  const bool read = FromHex(text, key);
  if (text) secret_password_free(text);
  return read ? SecretServiceAnswer::kKey : SecretServiceAnswer::kNoKey;
}

bool Store(GCancellable* cancellable, const unsigned char key[kProtectionKeyBytes]) {
  char text[2 * kProtectionKeyBytes + 1];
  for (size_t i = 0; i < kProtectionKeyBytes; ++i) std::snprintf(text + 2 * i, 3, "%02x", key[i]);
  GError* error = nullptr;
  const gboolean stored = secret_password_store_sync(KeySchema(), SECRET_COLLECTION_DEFAULT, kLabel, text, cancellable,
                                                     &error, "purpose", kPurpose, nullptr);
  OPENSSL_cleanse(text, sizeof text);
  g_clear_error(&error);
  return stored;
}

// Runs `exchange` with a cancellable that a watchdog cancels once the bound has passed. The
// service's connection (libsecret's and GLib's shared one) stays for the process's life.
template <class Exchange>
SecretServiceAnswer Bounded(Exchange exchange) {
  const std::string address = SessionBusAddress();
  if (address.empty()) return SecretServiceAnswer::kNoService;
  GCancellable* cancellable = g_cancellable_new();
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> held(lock);
    if (!finished.wait_for(held, kServiceBound, [&] { return done; })) g_cancellable_cancel(cancellable);
  });
  SecretServiceAnswer answer = SecretServiceAnswer::kNoService;
  if (ServiceRuns(address, cancellable)) {
    // The shared session connection libsecret uses would end the whole program when the bus
    // goes away; a lost bus only means no service.
    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, nullptr)) {
      g_dbus_connection_set_exit_on_close(bus, FALSE);
      answer = exchange(cancellable);
      g_object_unref(bus);
    }
  }
  {
    std::lock_guard<std::mutex> held(lock);
    done = true;
  }
  finished.notify_one();
  watchdog.join();
  if (g_cancellable_is_cancelled(cancellable)) answer = SecretServiceAnswer::kNoService;
  g_object_unref(cancellable);
  return answer;
}

}  // namespace

SecretServiceAnswer LookUpProtectionKey(unsigned char key[kProtectionKeyBytes]) {
  return Bounded([&](GCancellable* cancellable) { return LookUp(cancellable, key); });
}

SecretServiceAnswer MakeProtectionKey(const unsigned char fresh[kProtectionKeyBytes],
                                      unsigned char key[kProtectionKeyBytes]) {
  return Bounded([&](GCancellable* cancellable) {
    const SecretServiceAnswer held = LookUp(cancellable, key);
    if (held != SecretServiceAnswer::kNoKey) return held;
    if (!Store(cancellable, fresh)) return SecretServiceAnswer::kNoService;
    // Read back: when two processes stored at once, the one the service kept is the key.
    const SecretServiceAnswer stored = LookUp(cancellable, key);
    return stored == SecretServiceAnswer::kKey ? stored : SecretServiceAnswer::kNoService;
  });
}

}  // namespace qvwin::detail
