#pragma once

#include <QByteArray>

namespace TestPictures {

// A real PNG file whose header declares width x height; its one compressed row is all the pixel
// data there is, so the file stays tiny however large it claims to be.
QByteArray pngDeclaring(quint32 width, quint32 height);

} // namespace TestPictures
