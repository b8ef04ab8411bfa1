#pragma once

#include <QString>

// The PDF engine lives in a plugin, libtarvo_pdf.so beside the program, loaded by the first
// GetPdfInstance: Poppler and what it pulls in (NSS, colour management, image codecs) are not
// mapped at every start. GetPdfInstance is null, with a log line naming the file and the reason,
// when the plugin is missing or broken. Once loaded, the plugin stays for the whole run.
namespace PdfPlugin {

// The plugin's file name.
QString fileName();
// Where GetPdfInstance looks: beside the program unless set. Programs that run from other folders
// (tests, benchmarks) name the file; a change once the plugin is loaded has no effect.
void setPath(const QString &path);
QString path();
// Whether the plugin is loaded (for tests).
bool isLoaded();

} // namespace PdfPlugin
