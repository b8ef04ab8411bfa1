// Seen only by the base layer (tarvo_base): every Qt Widgets header includes this file first.
#error "tarvo_base (utils, http, log, task, model) must not use Qt Widgets; widget code belongs to app, controller or view"
