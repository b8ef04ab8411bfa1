#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # Qt 5.15
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools libqt5svg5-dev
  qt5-image-formats-plugins
  # Qt's own texts in Chinese (standard dialog buttons)
  qttranslations5-l10n
  # services, logging, archives
  libspdlog-dev libfmt-dev libquazip1-qt5-dev zlib1g-dev
  libssl-dev openssl libcpp-httplib-dev
  # remembered sign-in: secret store and authenticated encryption
  qt5keychain-dev libsodium-dev gnome-keyring dbus dbus-x11 libsecret-1-0
  # ping layer
  liboping-dev iputils-ping
  # fonts ("Microsoft YaHei" is substituted by a CJK font)
  fonts-wqy-microhei fontconfig
  # start-up: the screen probe keeps fontconfig's configuration for the real application
  libfontconfig-dev
  # in-class messaging: MQTT client library and a local broker
  mosquitto mosquitto-clients libmosquitto-dev
  # devices, sound and video: QtMultimedia on GStreamer, a private PulseAudio in tests
  qtmultimedia5-dev libqt5multimedia5-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-plugins-bad gstreamer1.0-tools pulseaudio pulseaudio-utils
  # class videos: FFmpeg decoders, X video sinks, and x264enc for the stand-in's sample MP4
  gstreamer1.0-libav gstreamer1.0-x gstreamer1.0-plugins-ugly gstreamer1.0-tools
  # live sound: Opus codec for the engine's channel
  libopus-dev
  # live sound benchmark: the codec alone (opusenc/opusdec) beside the engine
  opus-tools
  # animated courseware: the embedded browser (loaded as a plugin) and its script channel
  qtwebengine5-dev libqt5webchannel5-dev
  # settings: autostart entries are checked with desktop-file-validate
  desktop-file-utils
  # courseware PDF pages: Poppler's Qt 5 binding renders them
  libpoppler-qt5-dev
  # PDF benchmark: pdftoppm renders the same pages beside our layer
  poppler-utils
  # own-camera effects: beauty smoothing and the face finder for stickers (cascade files)
  libopencv-objdetect-dev libopencv-imgproc-dev opencv-data
  # tests, screenshots and benchmarks
  xvfb xauth xdotool libbenchmark-dev zip unzip curl ca-certificates procps
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
