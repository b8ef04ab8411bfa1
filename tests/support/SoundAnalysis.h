#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

// What tests need to tell sounds apart: a tone's strength, loudness, and sine and WAV files.
namespace SoundAnalysis {
// Amplitude (0..32767 scale) of the frequency in the samples (Goertzel).
double toneAmplitude(const QVector<qint16> &samples, double frequency, int sampleRate);
// Root mean square of the samples.
double rms(const QVector<qint16> &samples);
// A sine tone, mono.
QVector<qint16> sine(double frequency, int sampleRate, int samples, double amplitude = 8000, int phaseOffset = 0);
// Little-endian 16-bit samples from raw bytes and back.
QVector<qint16> fromBytes(const QByteArray &pcm);
QByteArray toBytes(const QVector<qint16> &samples);
// A mono 16-bit WAV file; the path, or empty when it could not be written.
QString writeWav(const QString &path, const QVector<qint16> &samples, int sampleRate);
// The samples of a mono 16-bit WAV file (empty when it is not one).
QVector<qint16> readWav(const QString &path, int *sampleRate = nullptr);
} // namespace SoundAnalysis
