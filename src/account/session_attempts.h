// The pending sign-in attempts that AuthState keeps for other commands: the
// QR sign-in and the contact-binding code. AuthState only holds them; the QR
// and account commands fill and read them.
#pragma once

#include <chrono>
#include <string>

namespace zuvo::account {

// A QR sign-in session opened on the service. The browser secret stays in the
// host: it goes only to the API, never to the page.
struct QrLoginAttempt {
  std::string browser_secret;
  std::string session_id;
};

// A contact-binding code that was sent; sign_out only empties its slot.
struct AccountBindingAttempt {
  std::string destination;
  std::string method;  // "phone" or "email"
  std::chrono::system_clock::time_point sent_at;
};

}  // namespace zuvo::account
