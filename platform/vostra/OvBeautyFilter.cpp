#include "OvBeautyFilter.h"

#include <QtGlobal>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {
float levelOf(const OvLiveBeautyParams &params, const char *key, float fallback, float top)
{
    const auto it = params.levels.constFind(QLatin1String(key));
    if (it == params.levels.constEnd())
        return fallback;
    const float value = it.value();
    if (std::isnan(value))
        return 0.0f;
    return qBound(0.0f, value, top);
}

uchar clampByte(float v)
{
    return uchar(qBound(0.0f, std::round(v), 255.0f));
}

// How much each look moves the blue, green and red channels at full strength: a shift at the dark
// end and one at the light end of the range, blended by the value.
struct Look {
    float dark[3];
    float light[3];
};
// Natural warm, Bright lifted, Peach pink, Cool blue.
const Look kLooks[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{-6, 2, 10}, {-14, 0, 8}},
    {{22, 22, 22}, {10, 10, 10}},
    {{10, -6, 20}, {14, -10, 14}},
    {{20, 4, -12}, {24, 6, -18}},
};
} // namespace

void OvBeautyFilter::setParams(const OvLiveBeautyParams &params)
{
    if (params.enabled) {
        m_blur = levelOf(params, "blur_level", 0.0f, kMaxBlurLevel);
        m_color = levelOf(params, "color_level", 0.0f, 1.0f);
        m_red = levelOf(params, "red_level", 0.0f, 1.0f);
    } else {
        m_blur = m_color = m_red = 0.0f;
    }
    const bool known = params.filterIndex > OV_BEAUTY_NO_FILTER && params.filterIndex <= OV_BEAUTY_COOL;
    m_look = known ? params.filterIndex : OV_BEAUTY_NO_FILTER;
    m_lookLevel = levelOf(params, "filter_level", 1.0f, 1.0f);
    buildTable();
}

bool OvBeautyFilter::isActive() const
{
    return m_blur > 0.0f || m_red > 0.0f || !m_tableIdentity;
}

void OvBeautyFilter::buildTable()
{
    m_table.create(1, 256, CV_8UC4);
    m_tableIdentity = true;
    // Whitening lifts the darker and middle values on a log curve, more with the level.
    const float beta = 1.0f + 9.0f * m_color;
    const Look &look = kLooks[m_look];
    const float strength = m_look == OV_BEAUTY_NO_FILTER ? 0.0f : m_lookLevel;
    for (int v = 0; v < 256; ++v) {
        float base = float(v);
        if (m_color > 0.0f)
            base = 255.0f * std::log(float(v) / 255.0f * (beta - 1.0f) + 1.0f) / std::log(beta);
        auto *cell = m_table.ptr<cv::Vec4b>(0) + v;
        const float t = base / 255.0f;
        for (int c = 0; c < 3; ++c) {
            const float shift = (look.dark[c] * (1.0f - t) + look.light[c] * t) * strength;
            (*cell)[c] = clampByte(base + shift);
            if ((*cell)[c] != v)
                m_tableIdentity = false;
        }
        (*cell)[3] = uchar(v);
    }
}

void OvBeautyFilter::apply(QImage &frame)
{
    if (!isActive() || frame.isNull())
        return;
    if (frame.format() != QImage::Format_RGB32 && frame.format() != QImage::Format_ARGB32)
        frame = frame.convertToFormat(QImage::Format_RGB32);
    // RGB32 is B, G, R, A in memory on this (little-endian) platform.
    cv::Mat bgra(frame.height(), frame.width(), CV_8UC4, frame.bits(), size_t(frame.bytesPerLine()));
    if (m_blur > 0.0f)
        smooth(bgra);
    if (m_red > 0.0f)
        redden(bgra);
    if (!m_tableIdentity)
        cv::LUT(bgra, m_table, bgra);
}

void OvBeautyFilter::smooth(cv::Mat &bgra)
{
    // A guided filter with the picture as its own guide: flat areas (skin, noise) are averaged,
    // areas of high variance (edges, eyes, hair) are kept. Radius and strength grow with the level.
    const int radius = 1 + int(std::lround(m_blur));
    const double eps = std::pow(3.0 * m_blur / 255.0, 2.0);
    const cv::Size window(2 * radius + 1, 2 * radius + 1);
    cv::cvtColor(bgra, m_bgr, cv::COLOR_BGRA2BGR);
    m_bgr.convertTo(m_src, CV_32FC3, 1.0 / 255.0);
    cv::boxFilter(m_src, m_mean, -1, window, cv::Point(-1, -1), true, cv::BORDER_REFLECT);
    cv::multiply(m_src, m_src, m_sq);
    cv::boxFilter(m_sq, m_meanSq, -1, window, cv::Point(-1, -1), true, cv::BORDER_REFLECT);
    // variance = E[I^2] - E[I]^2; a = var / (var + eps); b = mean - a * mean
    cv::multiply(m_mean, m_mean, m_tmp);
    cv::subtract(m_meanSq, m_tmp, m_sq);
    cv::add(m_sq, cv::Scalar::all(eps), m_tmp);
    cv::divide(m_sq, m_tmp, m_a);
    cv::multiply(m_a, m_mean, m_tmp);
    cv::subtract(m_mean, m_tmp, m_b);
    cv::boxFilter(m_a, m_a, -1, window, cv::Point(-1, -1), true, cv::BORDER_REFLECT);
    cv::boxFilter(m_b, m_b, -1, window, cv::Point(-1, -1), true, cv::BORDER_REFLECT);
    cv::multiply(m_a, m_src, m_tmp);
    cv::add(m_tmp, m_b, m_tmp);
    m_tmp.convertTo(m_bgr, CV_8UC3, 255.0);
    cv::cvtColor(m_bgr, bgra, cv::COLOR_BGR2BGRA);
}

void OvBeautyFilter::redden(cv::Mat &bgra) const
{
    // Skin tones (red above green above blue, not too dark) get more red and a little less green,
    // in proportion to how far the pixel is from grey, so neutral areas stay as they are.
    const float gain = 0.35f * m_red;
    for (int y = 0; y < bgra.rows; ++y) {
        auto *px = bgra.ptr<cv::Vec4b>(y);
        for (int x = 0; x < bgra.cols; ++x) {
            const int b = px[x][0];
            const int g = px[x][1];
            const int r = px[x][2];
            if (r < 100 || r <= g || g <= b)
                continue;
            const float chroma = float(r - b);
            px[x][2] = clampByte(r + gain * chroma * (255 - r) / 255.0f * 2.0f);
            px[x][1] = clampByte(g - gain * chroma * 0.25f);
        }
    }
}
