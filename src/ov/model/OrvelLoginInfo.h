#pragma once

#include <QString>

// The sign-in form as it passes from the window to the controller and the model, and back.
struct OrvelLoginInfo
{
    QString username;               // e-mail or mobile number exactly as typed
    QString password;               // exactly as typed
    int shouldRememberPassword = 0; // 1 = "Remember Me" checked
    int shouldAutoLogin = 0;        // 1 = "Auto Login" checked
    QString avatarUrl;              // carried through the store; sign-in never sets it
};
