#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

struct OpusDecoder;

// Decodes one member's 20 ms Opus frames; conceals a missing frame with the codec's own guess.
class OvOpusDecoder
{
public:
    OvOpusDecoder();
    ~OvOpusDecoder();
    OvOpusDecoder(const OvOpusDecoder &) = delete;
    OvOpusDecoder &operator=(const OvOpusDecoder &) = delete;

    bool isValid() const { return m_decoder != nullptr; }
    // Exactly one frame of samples, or empty for data that is not one 20 ms Opus frame (logged).
    QVector<qint16> decode(const QByteArray &opus);
    // A stand-in for a lost frame, shaped from what came before.
    QVector<qint16> conceal();

private:
    OpusDecoder *m_decoder = nullptr;
};
