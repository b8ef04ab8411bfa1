#pragma once

// Client source ids the service tells the editions apart by ("source", "type" and "src" fields).
namespace OrvelClientSource {
constexpr const char STUDENT[] = "15"; // OrvelHelper::getSource, every request of this edition
constexpr const char TEACHER[] = "16"; // the teacher's sign-in and log upload
} // namespace OrvelClientSource
