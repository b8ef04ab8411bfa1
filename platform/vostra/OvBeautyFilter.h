#pragma once

#include "OvLiveBeautyParams.h"

#include <QImage>

#include <opencv2/core.hpp>

// The beauty chain of the own camera picture: edge-preserving smoothing ("blur_level", 0..6),
// whitening ("color_level", 0..1), redness of skin tones ("red_level", 0..1), each only while the
// record is enabled, then the look of the filter index (Natural, Bright, Peach, Cool) at
// "filter_level" (0..1, 1 when absent). Levels are clamped, NaN counts as 0, unknown keys and
// indexes are ignored. With nothing to do a picture is left untouched, byte for byte.
// Not thread-safe: one filter per worker; its buffers are kept from one picture to the next.
class OvBeautyFilter
{
public:
    static constexpr float kMaxBlurLevel = 6.0f;

    void setParams(const OvLiveBeautyParams &params);
    // Whether apply() would change any picture.
    bool isActive() const;
    // Changes the picture in place; other formats than RGB32/ARGB32 are converted to RGB32 first.
    void apply(QImage &frame);

    // The settings as the filter reads them, for tests.
    float blurLevel() const { return m_blur; }
    float colorLevel() const { return m_color; }
    float redLevel() const { return m_red; }
    int look() const { return m_look; }
    float lookLevel() const { return m_lookLevel; }

private:
    void smooth(cv::Mat &bgra);
    void redden(cv::Mat &bgra) const;
    void buildTable();

    float m_blur = 0.0f;
    float m_color = 0.0f;
    float m_red = 0.0f;
    int m_look = OV_BEAUTY_NO_FILTER;
    float m_lookLevel = 1.0f;
    bool m_tableIdentity = true;
    cv::Mat m_table; // 1 x 256, four channels: whitening and look per colour channel
    // Work buffers of the smoothing.
    cv::Mat m_bgr, m_src, m_mean, m_sq, m_meanSq, m_a, m_b, m_tmp;
};
