#pragma once

#include "utils/OrvelSessionData.h"

class OrvelRequest;

namespace SignInSupport {

// Runs a real sign-in request to its end (the session cookie follows) and makes the signed-in
// user of its answer with the given role, as the sign-in controller does; an empty uid when the
// sign-in failed.
OrvelUserInfo signIn(OrvelRequest *request, int role);

} // namespace SignInSupport
