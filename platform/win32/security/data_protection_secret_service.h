// The user's protection key kept in the desktop's secret service (the Secret Service interface
// over the session bus, through libsecret), for CryptProtectData.
//
// The key is one item of the user's default collection, with the attribute "purpose" =
// "qv-protection-key" and the key as 64 hexadecimal digits. The service is asked only when a
// session bus is named (DBUS_SESSION_BUS_ADDRESS, or the socket "$XDG_RUNTIME_DIR/bus") and a
// program owns "org.freedesktop.secrets" on it: no service is started on demand, and nothing is
// launched where no bus runs. Every exchange is bounded (a few seconds, then cancelled), so a
// service that hangs or a prompt nobody answers counts as no service, and so does a machine
// where libsecret cannot be loaded (it is opened only once a bus is found).
#pragma once

#include <cstddef>

namespace qvwin::detail {

constexpr size_t kProtectionKeyBytes = 32;

enum class SecretServiceAnswer { kKey, kNoKey, kNoService };

// The key the service holds: kKey with the key, kNoKey when the service holds none (or a
// malformed one), kNoService when no service answered.
SecretServiceAnswer LookUpProtectionKey(unsigned char key[kProtectionKeyBytes]);

// The key the service holds, storing `fresh` first when it holds none; kKey with the key the
// service holds afterwards (when another process stored its key first, that one).
SecretServiceAnswer MakeProtectionKey(const unsigned char fresh[kProtectionKeyBytes],
                                      unsigned char key[kProtectionKeyBytes]);

}  // namespace qvwin::detail
