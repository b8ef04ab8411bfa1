#pragma once

class OrvelApp;

// The start and exit sequence of the program, shared by main() and the start-up tests.
namespace OrvelStartup {

// Qt attributes that must be set before the application object exists.
void setApplicationAttributes();

// The application font: "Microsoft YaHei" at 9 points. That family is not installed on Linux, so it
// is substituted by an installed CJK font while keeping the family name.
void setApplicationFont();

// Selects live engine type 2, builds the models and controllers and asks for the sign-in window.
void start(OrvelApp &app);

} // namespace OrvelStartup
