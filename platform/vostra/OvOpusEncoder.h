#pragma once

#include <QByteArray>
#include <QtGlobal>

struct OpusEncoder;

// Encodes 20 ms frames of 48 kHz mono sound for the channel.
class OvOpusEncoder
{
public:
    explicit OvOpusEncoder(int bitrate = 0); // 0: the channel's rate
    ~OvOpusEncoder();
    OvOpusEncoder(const OvOpusEncoder &) = delete;
    OvOpusEncoder &operator=(const OvOpusEncoder &) = delete;

    bool isValid() const { return m_encoder != nullptr; }
    // One frame of OvSoundFormat::kFrameSamples samples; empty when the codec refused it.
    QByteArray encode(const qint16 *frame);

private:
    OpusEncoder *m_encoder = nullptr;
};
