// The pending sign-in attempts that AuthState keeps for other commands: the
// QR sign-in and the contact-binding code. AuthState only holds them; the QR
// and account commands fill and read them.
#pragma once

#include <cstdint>
#include <string>

namespace zuvo::account {

// A QR sign-in session opened on the service. The browser secret stays in the
// host: it goes only to the API, never to the page.
struct QrLoginAttempt {
  std::string browser_secret;
  std::string session_id;
};

// A contact-binding code that was sent: it is redeemed only for the same
// destination and method, under the same session, within the window.
// sign_out only empties its slot.
struct AccountBindingAttempt {
  std::string destination;            // normalised: lower-cased e-mail or trimmed digits
  std::uint64_t session_revision = 0;  // of the snapshot the code was asked under
  std::uint64_t sent_at = 0;           // Unix seconds when the service accepted the send
  bool is_phone = false;
};

}  // namespace zuvo::account
