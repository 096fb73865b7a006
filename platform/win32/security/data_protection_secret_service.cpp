#include "platform/win32/security/data_protection_secret_service.h"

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

#include "platform/win32/security/secret_service_library.h"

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

// A type string stands for its GVariantType; G_VARIANT_TYPE would call GLib to check a constant.
const GVariantType* const kBooleanReply = reinterpret_cast<const GVariantType*>("(b)");

// Whether a program owns the service's name on the bus: asking the name's owner starts none.
bool ServiceRuns(const SecretServiceLibrary& secret, const std::string& address, GCancellable* cancellable) {
  GError* error = nullptr;
  GDBusConnection* bus = secret.dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable, &error);
  if (!bus) {
    secret.clear_error(&error);
    return false;
  }
  GVariant* reply = secret.dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "NameHasOwner",
                                                    secret.variant_new("(s)", kServiceName), kBooleanReply,
                                                    G_DBUS_CALL_FLAGS_NONE, kProbeMs, cancellable, &error);
  gboolean owned = FALSE;
  if (reply) {
    secret.variant_get(reply, "(b)", &owned);
    secret.variant_unref(reply);
  }
  secret.clear_error(&error);
  secret.dbus_connection_close_sync(bus, nullptr, nullptr);
  secret.object_unref(bus);
  return owned;
}

int HexDigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

bool FromHex(const char* text, unsigned char key[kProtectionKeyBytes]) {
  if (!text || std::strlen(text) != 2 * kProtectionKeyBytes) return false;
  for (size_t i = 0; i < kProtectionKeyBytes; ++i) {
    const int high = HexDigitValue(text[2 * i]), low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    key[i] = static_cast<unsigned char>(high << 4 | low);
  }
  return true;
}

// The stored key: kKey, kNoKey (none, or not a key), or kNoService when the look-up failed.
SecretServiceAnswer LookUp(const SecretServiceLibrary& secret, GCancellable* cancellable,
                           unsigned char key[kProtectionKeyBytes]) {
  GError* error = nullptr;
  gchar* text = secret.password_lookup_sync(KeySchema(), cancellable, &error, "purpose", kPurpose, nullptr);
  if (error) {
    secret.clear_error(&error);
    return SecretServiceAnswer::kNoService;
  }
  const bool read = FromHex(text, key);
  if (text) secret.password_free(text);
  return read ? SecretServiceAnswer::kKey : SecretServiceAnswer::kNoKey;
}

bool Store(const SecretServiceLibrary& secret, GCancellable* cancellable,
           const unsigned char key[kProtectionKeyBytes]) {
  char text[2 * kProtectionKeyBytes + 1];
  for (size_t i = 0; i < kProtectionKeyBytes; ++i) std::snprintf(text + 2 * i, 3, "%02x", key[i]);
  GError* error = nullptr;
  const gboolean stored = secret.password_store_sync(KeySchema(), SECRET_COLLECTION_DEFAULT, kLabel, text,
                                                     cancellable, &error, "purpose", kPurpose, nullptr);
  OPENSSL_cleanse(text, sizeof text);
  secret.clear_error(&error);
  return stored;
}

// Runs `exchange` with a cancellable that a watchdog cancels once the bound has passed. The
// service's connection (libsecret's and GLib's shared one) stays for the process's life.
template <class Exchange>
SecretServiceAnswer Bounded(Exchange exchange) {
  const std::string address = SessionBusAddress();
  if (address.empty()) return SecretServiceAnswer::kNoService;
  const SecretServiceLibrary* loaded = LoadedSecretService();
  if (loaded == nullptr) return SecretServiceAnswer::kNoService;
  const SecretServiceLibrary& secret = *loaded;
  GCancellable* cancellable = secret.cancellable_new();
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> held(lock);
    if (!finished.wait_for(held, kServiceBound, [&] { return done; })) secret.cancellable_cancel(cancellable);
  });
  SecretServiceAnswer answer = SecretServiceAnswer::kNoService;
  if (ServiceRuns(secret, address, cancellable)) {
    // The shared session connection libsecret uses would end the whole program when the bus
    // goes away; a lost bus only means no service.
    if (GDBusConnection* bus = secret.bus_get_sync(G_BUS_TYPE_SESSION, cancellable, nullptr)) {
      secret.dbus_connection_set_exit_on_close(bus, FALSE);
      answer = exchange(secret, cancellable);
      secret.object_unref(bus);
    }
  }
  {
    std::lock_guard<std::mutex> held(lock);
    done = true;
  }
  finished.notify_one();
  watchdog.join();
  if (secret.cancellable_is_cancelled(cancellable)) answer = SecretServiceAnswer::kNoService;
  secret.object_unref(cancellable);
  return answer;
}

}  // namespace

SecretServiceAnswer LookUpProtectionKey(unsigned char key[kProtectionKeyBytes]) {
  return Bounded(
      [&](const SecretServiceLibrary& secret, GCancellable* cancellable) { return LookUp(secret, cancellable, key); });
}

SecretServiceAnswer MakeProtectionKey(const unsigned char fresh[kProtectionKeyBytes],
                                      unsigned char key[kProtectionKeyBytes]) {
  return Bounded([&](const SecretServiceLibrary& secret, GCancellable* cancellable) {
    const SecretServiceAnswer held = LookUp(secret, cancellable, key);
    if (held != SecretServiceAnswer::kNoKey) return held;
    if (!Store(secret, cancellable, fresh)) return SecretServiceAnswer::kNoService;
    // Read back: when two processes stored at once, the one the service kept is the key.
    const SecretServiceAnswer stored = LookUp(secret, cancellable, key);
    return stored == SecretServiceAnswer::kKey ? stored : SecretServiceAnswer::kNoService;
  });
}

}  // namespace qvwin::detail
