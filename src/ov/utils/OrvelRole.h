#pragma once

// Edition roles. The build's own role is OrvelHelper::getRoleType(); member records and the
// in-class envelope's userType carry the same numbers.
namespace OrvelRole {
constexpr int TEACHER = 0;
constexpr int STUDENT = 1;
constexpr int ADMIN = 2; // administrator or observer
} // namespace OrvelRole
