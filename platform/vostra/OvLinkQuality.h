#pragma once

// Network quality as the engine reports it: 1 best to 6 worst, 0 not measured.
namespace OvLinkQuality {
// Broker round trip in ms (negative: none came back lately).
int ofRoundTrip(int ms);
// Share of the members' video frames lost, 0..1 (negative: nothing expected).
int ofLoss(double fraction);
} // namespace OvLinkQuality
